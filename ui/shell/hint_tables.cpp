// The rows of the dialogs' hint tables.
#include "ui/shell/control_hints.h"

namespace {

constexpr HintRow Row(int32_t control, uint32_t text, uint16_t colour = kHintColourBlack) {
  return HintRow{control, text, colour, 0};
}

// The main window: only its variant rows (focus setting, focus and white line tools).
constexpr HintRow kMainDialogRows[] = {
    Row(kHintVariantB, 26104), Row(kHintVariantC, 26062), Row(kHintVariantD, 26064),
};

// The floating palette.
constexpr HintRow kPaletteRows[] = {
    Row(1058, 26021), Row(1060, 26022), Row(1061, 26023), Row(1062, 26024), Row(1063, 26025),
    Row(1064, 26026), Row(1065, 26027), Row(1066, 26028), Row(1286, 26068), Row(1012, 26001),
    Row(1017, 26002), Row(1018, 26003), Row(1019, 26020), Row(kHintZoomScaledUp, 26093, kHintColourRed),
    Row(kHintZoomScaledDown, 26094), Row(kHintVariantD, 26062), Row(kHintVariantE, 26064),
    Row(kHintVariantF, 26058),
};

// The palette's general page.
constexpr HintRow kGeneralPageRows[] = {
    Row(1031, 26035), Row(1030, 26018), Row(1032, 26069), Row(1042, 26042),
    Row(1245, 26061), Row(1246, 26063), Row(1247, 26065), Row(kHintVariantF, 26073),
};

// The Gradation dialog.
constexpr HintRow kGradationRows[] = {
    Row(1, 30001),     Row(1108, 30002), Row(1109, 30003), Row(1030, 30004), Row(1076, 30005),
    Row(1077, 30006),  Row(1078, 30007), Row(1079, 30008), Row(1080, 30009), Row(1107, 30010),
    Row(1041, 30011),  Row(1042, 30012), Row(1043, 30013), Row(1044, 30014), Row(1045, 30015),
    Row(1046, 30016),  Row(1047, 30017), Row(1200, 30018), Row(1036, 30019), Row(1049, 30020),
    Row(1037, 30021),  Row(1050, 30022), Row(1038, 30023), Row(1051, 30024), Row(1039, 30025),
    Row(1052, 30026),  Row(1040, 30027), Row(1115, 30028),
};

// The Histogram dialog; its buttons share the Gradation dialog's texts.
constexpr HintRow kHistogramRows[] = {
    Row(1, 30001),     Row(2, 30002),     Row(3, 30101),     Row(1076, 30005),  Row(1077, 30006),
    Row(1078, 30007),  Row(1079, 30008),  Row(1080, 30009),  Row(1081, 30102),  Row(1126, 30103),
    Row(1115, 30028),  Row(1118, 30104),  Row(1119, 30105),  Row(1127, 30106),  Row(1120, 30107),
    Row(1121, 30108),  Row(1122, 30109),  Row(1048, 30110),  Row(1050, 30111),  Row(1049, 30112),
};

// The job manager.
constexpr HintRow kJobManagerRows[] = {
    Row(1010, 26400), Row(1011, 26401), Row(1440, 26402), Row(1007, 26403), Row(1004, 26404),
    Row(1008, 26405), Row(1252, 26406), Row(1281, 26407), Row(1005, 26408), Row(40025, 26409),
};

// The Multi Job dialog.
constexpr HintRow kMultiJobRows[] = {
    Row(1467, 26420), Row(1469, 26421), Row(2, 26422), Row(1466, 26423), Row(1468, 26424),
};

// The negative tool window.
constexpr HintRow kNegativeToolRows[] = {
    Row(1274, 39268), Row(1275, 39269), Row(1271, 39270), Row(1267, 39271), Row(1268, 39272),
    Row(1272, 39273), Row(1270, 39274), Row(1331, 39275), Row(1315, 39276),
};

// The negative tool's expansion page.
constexpr HintRow kNegativeExpansionRows[] = {
    Row(1317, 39260), Row(1319, 39261), Row(1321, 39261), Row(1320, 39262), Row(1322, 39262), Row(1324, 39263),
    Row(1325, 39264), Row(1326, 39265), Row(1328, 39265), Row(1327, 39266), Row(1346, 39267), Row(1348, 39292),
    Row(1349, 39293),
};

// The negative tool's curves page.
constexpr HintRow kNegativeCurvesRows[] = {
    Row(1342, 39280), Row(1343, 39281), Row(1344, 39282), Row(1345, 39283), Row(1332, 39284),
    Row(1333, 39285), Row(1334, 39286), Row(1335, 39287), Row(1336, 39288), Row(1337, 39289),
    Row(1339, 39290), Row(1338, 39291), Row(1340, 39292), Row(1341, 39293),
};

// The sharpening dialog; "Prescan" has a second text while Shift is held over a picked detail.
constexpr HintRow kSharpenRows[] = {
    Row(1206, 38001), Row(kHintVariantB, 38002), Row(1209, 38003), Row(1210, 38004), Row(1205, 38005),
    Row(1208, 38005), Row(1486, 38006), Row(1509, 38007), Row(1207, 38007), Row(1510, 38008),
    Row(1037, 38008), Row(1030, 38009), Row(1537, 38010), Row(1414, 38011), Row(1415, 38011),
};

// The guided palette's step buttons, shared by the palette and its setup dialog.
#define GUIDED_STEP_BUTTON_ROWS                                                                       \
  Row(1290, 26001), Row(1311, 37004), Row(1309, 26022), Row(1310, 26027), Row(1312, 26026),          \
      Row(1313, 26025), Row(1314, 26023), Row(1315, 26024), Row(1318, 37002), Row(1316, 37008),      \
      Row(1297, 26002)

constexpr HintRow kGuidedPaletteRows[] = {
    Row(1320, 37000), Row(1321, 37003), Row(1293, 37009), GUIDED_STEP_BUTTON_ROWS,
};

constexpr HintRow kGuidedSetupRows[] = {
    GUIDED_STEP_BUTTON_ROWS, Row(1, 37010), Row(2, 37011), Row(1287, 37007), Row(1307, 37001),
    Row(1298, 37005), Row(1299, 37005), Row(1300, 37005), Row(1301, 37005), Row(1303, 37005),
    Row(1304, 37005), Row(1305, 37005), Row(1306, 37005), Row(1319, 37005), Row(1317, 37005),
    Row(1302, 37005),
};
#undef GUIDED_STEP_BUTTON_ROWS

template <size_t N>
constexpr HintTable TableOf(const HintRow (&rows)[N]) {
  return HintTable{rows, static_cast<int>(N)};
}

}  // namespace

HintTable HintTableOf(int dialogId) {
  switch (dialogId) {
    case 110: return TableOf(kMainDialogRows);
    case 181: return TableOf(kGradationRows);
    case 367: return TableOf(kPaletteRows);
    case 368: return TableOf(kGeneralPageRows);
    case 1541: return TableOf(kJobManagerRows);
    case 1558: return TableOf(kMultiJobRows);
    case 1545: return TableOf(kGuidedPaletteRows);
    case 1564: return TableOf(kSharpenRows);
    case 1566: return TableOf(kHistogramRows);
    case 1550: return TableOf(kGuidedSetupRows);
    case 1568: return TableOf(kNegativeToolRows);
    case 1569: return TableOf(kNegativeExpansionRows);
    case 1570: return TableOf(kNegativeCurvesRows);
    default: return HintTable{nullptr, 0};
  }
}
