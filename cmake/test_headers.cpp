// The test programs' shared precompiled header is built with this target; it
// holds no code of its own.
