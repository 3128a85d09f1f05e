#pragma once

// The preview buffers, geometry, conversion table and settings that the
// negative analysis reads, installed at module attach.
void InstallNegativePreviewAccess();
