# Shared by the output benchmarks (sourced): the test image and one timed run.

# make_rgb48 IMAGE SIZE FOLDER: a SIZE x SIZE 48-bit RGB noise TIFF made by vips
# (25.4 dpi, which the benchmark's frame takes as the image's own), unless present.
make_rgb48() {
  [ -f "$1" ] && return 0
  vips gaussnoise "$3/noise.v" "$2" "$2" --mean 32768 --sigma 8000
  vips cast "$3/noise.v" "$3/grey16.v" ushort
  vips bandjoin "$3/grey16.v $3/grey16.v $3/grey16.v" "$3/rgb16.v"
  vips copy "$3/rgb16.v" "$1[strip]" --interpretation rgb16
  rm -f "$3/noise.v" "$3/grey16.v" "$3/rgb16.v"
}

# timed LABEL COMMAND...: runs the command (its output in $out/stdout) and adds
# "LABEL seconds peak-kB" to $out/times.
timed() {
  label=$1; shift
  /usr/bin/time -o "$out/one" -f "%e %M" "$@" > "$out/stdout"
  echo "$label $(cat "$out/one")" >> "$out/times"
}

# An awk function for the scripts' summaries: the median of a[1..count].
MEDIAN_AWK='
  function median(a, count,   i, j, v, s) {
    for (i = 1; i <= count; i++) s[i] = a[i]
    for (i = 2; i <= count; i++) { v = s[i]; for (j = i - 1; j >= 1 && s[j] > v; j--) s[j + 1] = s[j]; s[j + 1] = v }
    return count % 2 ? s[(count + 1) / 2] : (s[count / 2] + s[count / 2 + 1]) / 2
  }'
