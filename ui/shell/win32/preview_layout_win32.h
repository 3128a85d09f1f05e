// The preview of the main dialog's control 1047 rebuilt from what is stored,
// for every window that changes what the preview shows.
#pragma once

// While zoomed the zoom hint state starts at 0. The stored preview file is
// remade at the control's size (the prescan frame set up for it); while zoomed
// and without a zoom file the zoom box is cut out of the stored prescan. False
// when neither gave a preview: a prescan is needed.
bool UpdatePreviewLayout();
