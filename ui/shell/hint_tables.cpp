// The rows of the dialogs' hint tables.
#include "ui/shell/control_hints.h"

namespace {

// Builds one row from a control id and a text id. The colour defaults to black, so a row names one
// only when it differs; the single row here that does is kHintZoomScaledUp in the floating
// palette's table, in red. Being constexpr, it lets the arrays below be compile-time constants, so
// they are ready before any start-up code runs.
constexpr HintRow Row(int32_t control, uint32_t text, uint16_t colour = kHintColourBlack) {
  // The members are filled by position, so this order must match HintRow's declaration. The last
  // one is 0 in every row of these tables.
  return HintRow{control, text, colour, 0};
}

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

// The main window: the tool strip and the holder index; the variants for the
// focus setting and the line tools. The preview has no tooltip of its own:
// one would cover the picture being framed.
constexpr HintRow kMainDialogRows[] = {
    Row(1196, 27100), Row(1197, 27101), Row(1198, 27102), Row(1199, 27103), Row(1200, 27104), Row(1201, 27105),
    Row(1202, 27106), Row(1203, 27107), Row(1204, 27108), Row(1205, 27109), Row(1206, 27110), Row(1207, 27111),
    Row(1208, 27112), Row(1209, 27113), Row(1210, 27114), Row(1212, 27115), Row(1215, 27115), Row(1211, 27116),
    Row(1213, 27117), Row(1216, 27118), Row(1217, 27119), Row(1218, 27120), Row(1219, 27121), Row(1220, 27122),
    Row(1221, 27123), Row(1222, 27124), Row(1223, 27125), Row(1224, 27126), Row(1225, 27127), Row(1226, 27128),
    Row(kHintVariantB, 26104), Row(kHintVariantC, 26062), Row(kHintVariantD, 26064),
};

// The Expert dialog: every row's label and its four fields share one text.
constexpr HintRow kExpertRows[] = {
    Row(1101, 27200), Row(1099, 27201), Row(1100, 27202), Row(1094, 27203), Row(1095, 27203), Row(1096, 27203),
    Row(1097, 27203), Row(1515, 27204), Row(1056, 27204), Row(1049, 27204), Row(1042, 27204), Row(1035, 27204),
    Row(1516, 27204), Row(1057, 27204), Row(1050, 27204), Row(1043, 27204), Row(1036, 27204), Row(1517, 27204),
    Row(1058, 27204), Row(1051, 27204), Row(1044, 27204), Row(1037, 27204), Row(1518, 27204), Row(1059, 27204),
    Row(1052, 27204), Row(1045, 27204), Row(1038, 27204), Row(1519, 27204), Row(1060, 27204), Row(1053, 27204),
    Row(1046, 27204), Row(1039, 27204), Row(1520, 27204), Row(1061, 27204), Row(1054, 27204), Row(1047, 27204),
    Row(1040, 27204), Row(1521, 27204), Row(1062, 27204), Row(1055, 27204), Row(1048, 27204), Row(1041, 27204),
    Row(1522, 27205), Row(1069, 27205), Row(1067, 27205), Row(1065, 27205), Row(1063, 27205), Row(1523, 27206),
    Row(1070, 27206), Row(1068, 27206), Row(1066, 27206), Row(1064, 27206), Row(1528, 27207), Row(1080, 27207),
    Row(1078, 27207), Row(1076, 27207), Row(1071, 27207), Row(1524, 27208), Row(1081, 27208), Row(1079, 27208),
    Row(1077, 27208), Row(1072, 27208), Row(1525, 27209), Row(1091, 27209), Row(1088, 27209), Row(1085, 27209),
    Row(1082, 27209), Row(1526, 27210), Row(1092, 27210), Row(1089, 27210), Row(1086, 27210), Row(1083, 27210),
    Row(1527, 27211), Row(1093, 27211), Row(1090, 27211), Row(1087, 27211), Row(1084, 27211), Row(1454, 27212),
    Row(1102, 27212), Row(1103, 27212), Row(1104, 27212), Row(1105, 27212), Row(1455, 27213), Row(1106, 27213),
    Row(1107, 27213), Row(1108, 27213), Row(1109, 27213), Row(1098, 27214), Row(1110, 27215), Row(1075, 27216),
    Row(1073, 27217), Row(1074, 27218),
};

// The Auto Pipette factor dialog.
constexpr HintRow kAutoPipetteFactorRows[] = {
    Row(1464, 27300), Row(1163, 27300), Row(1165, 27300), Row(1463, 27301), Row(1164, 27301), Row(1166, 27301),
    Row(1167, 27302), Row(1, 27303), Row(2, 27304),
};

// The global colour correction dialog.
constexpr HintRow kGlobalColorRows[] = {
    Row(1172, 27400), Row(1, 27401), Row(3, 27402), Row(2, 27403), Row(1080, 27404), Row(1223, 27405),
    Row(1169, 27405), Row(1112, 27405), Row(1224, 27406), Row(1170, 27406), Row(1225, 27406), Row(1226, 27407),
    Row(1171, 27407), Row(1227, 27407), Row(1077, 27408), Row(1078, 27408), Row(1079, 27408), Row(1087, 27409),
    Row(1084, 27410), Row(1085, 27410), Row(1086, 27410), Row(1182, 27411),
};

// The selective colour pages 247 and 1551 (one shared table).
constexpr HintRow kSelectiveColorRows[] = {
    Row(1, 27500), Row(3, 27501), Row(2, 27502), Row(1030, 27503), Row(1031, 27504), Row(1300, 27505),
    Row(1301, 27505), Row(1302, 27505), Row(1303, 27505), Row(1304, 27505), Row(1305, 27505), Row(1306, 27505),
    Row(1307, 27505), Row(1308, 27505), Row(1309, 27505), Row(1310, 27505), Row(1311, 27505), Row(1312, 27505),
    Row(1313, 27505), Row(1314, 27505), Row(1315, 27505), Row(1316, 27505), Row(1317, 27505), Row(1318, 27505),
    Row(1319, 27505), Row(1320, 27505), Row(1321, 27505), Row(1322, 27505), Row(1323, 27505), Row(1324, 27505),
    Row(1325, 27505), Row(1326, 27505), Row(1327, 27505), Row(1328, 27505), Row(1329, 27505), Row(1330, 27505),
    Row(1331, 27505), Row(1332, 27505), Row(1333, 27505), Row(1334, 27505), Row(1335, 27505), Row(1188, 27506),
    Row(1189, 27506), Row(1190, 27506), Row(1191, 27506), Row(1192, 27506), Row(1193, 27506), Row(1194, 27506),
    Row(1203, 27506), Row(1204, 27506), Row(1217, 27507), Row(1218, 27507), Row(1219, 27507), Row(1220, 27507),
    Row(1221, 27507), Row(1222, 27507), Row(1400, 27508), Row(1401, 27508), Row(1402, 27508), Row(1403, 27508),
    Row(1404, 27508), Row(1405, 27508), Row(1199, 27509), Row(1198, 27510), Row(1197, 27511), Row(1196, 27512),
    Row(1201, 27513), Row(1202, 27514), Row(1406, 27515), Row(1407, 27516), Row(1386, 27517), Row(1387, 27518),
};

// The IT8 calibration dialog.
constexpr HintRow kIt8CalibrationRows[] = {
    Row(1264, 27600), Row(1246, 27601), Row(1247, 27602), Row(1010, 27603), Row(1008, 27604), Row(1011, 27605),
    Row(1, 27606), Row(2, 27607),
};

// The options dialog's general page; each label shares its control's text.
constexpr HintRow kOptionsGeneralRows[] = {
    Row(4120, 27700), Row(1120, 27700), Row(4141, 27701), Row(1141, 27701), Row(4133, 27702), Row(1133, 27702),
    Row(4157, 27703), Row(1157, 27703), Row(4159, 27704), Row(1159, 27704), Row(4160, 27705), Row(1160, 27705),
    Row(4509, 27706), Row(1509, 27706), Row(1510, 27706), Row(4127, 27707), Row(1127, 27707), Row(4128, 27708),
    Row(1128, 27708), Row(1580, 27709), Row(4122, 27710), Row(1122, 27710), Row(1158, 27711), Row(1161, 27712),
};

// The options dialog's automatic page.
constexpr HintRow kOptionsAutomaticRows[] = {
    Row(4142, 27720), Row(1142, 27720), Row(1129, 27720), Row(4153, 27721), Row(1153, 27721), Row(1152, 27721),
    Row(1277, 27722), Row(1278, 27722), Row(4143, 27723), Row(1143, 27723), Row(1130, 27723), Row(4144, 27724),
    Row(1144, 27724), Row(1131, 27724), Row(4148, 27725), Row(1148, 27725), Row(1133, 27725), Row(4149, 27726),
    Row(1149, 27726), Row(1135, 27726), Row(4145, 27727), Row(1145, 27727), Row(1132, 27727), Row(1279, 27728),
    Row(4134, 27729), Row(1134, 27729), Row(1138, 27730), Row(1137, 27731),
};

// The options dialog's colour management page.
constexpr HintRow kOptionsColorRows[] = {
    Row(4139, 27740), Row(1139, 27740), Row(4141, 27741), Row(1141, 27741), Row(4140, 27742), Row(1140, 27742),
    Row(4142, 27743), Row(1142, 27743), Row(4264, 27744), Row(1264, 27744), Row(4270, 27745), Row(1270, 27745),
    Row(4266, 27746), Row(1266, 27746), Row(4268, 27747), Row(1268, 27747), Row(1433, 27748), Row(4438, 27749),
    Row(1438, 27749), Row(4436, 27750), Row(1436, 27750), Row(4156, 27751), Row(1156, 27751), Row(4151, 27752),
    Row(1151, 27752), Row(4542, 27753), Row(1542, 27753),
};

// The options dialog's scanner page.
constexpr HintRow kOptionsScannerRows[] = {
    Row(4123, 27760), Row(1123, 27760), Row(4124, 27761), Row(1124, 27761), Row(4138, 27762), Row(1138, 27762),
    Row(4135, 27763), Row(1135, 27763), Row(1136, 27764), Row(1126, 27765), Row(1125, 27766), Row(1132, 27767),
    Row(1130, 27768), Row(1127, 27769), Row(1128, 27770), Row(1129, 27771), Row(1232, 27772), Row(1237, 27773),
    Row(1154, 27774), Row(1155, 27774), Row(1131, 27775), Row(1157, 27775),
};

// The options dialog.
constexpr HintRow kOptionsRows[] = {
    Row(1265, 27780), Row(1, 27781), Row(2, 27782), Row(3, 27783), Row(4, 27784),
};

// The palette's frame page.
constexpr HintRow kFramePageRows[] = {
    Row(1234, 27800), Row(1035, 27801), Row(1038, 27802), Row(1189, 27803), Row(1190, 27803), Row(1036, 27804),
    Row(1039, 27805), Row(1193, 27806), Row(1194, 27806), Row(1195, 27806), Row(1037, 27807), Row(1040, 27808),
    Row(1054, 27809), Row(1041, 27810), Row(1191, 27811), Row(1192, 27811), Row(1043, 27812), Row(1411, 27813),
    Row(1044, 27814), Row(1050, 27815), Row(1578, 27816), Row(1033, 27816), Row(1032, 27817), Row(1575, 27818),
    Row(1034, 27818), Row(1045, 27819),
};

// The densitometer panel. Its colour-model button has no row of its own: in
// output modes 2 and 5 its hint names the profile or separation table that
// makes the output colours, otherwise it has none.
constexpr HintRow kDensitometerRows[] = {
    Row(1106, 27851), Row(1107, 27851), Row(1102, 27852), Row(2, 27853), Row(1184, 27854),
    Row(1169, 27854), Row(1180, 27854), Row(1185, 27855), Row(1173, 27855), Row(1181, 27855), Row(1186, 27856),
    Row(1174, 27856), Row(1182, 27856), Row(1187, 27857), Row(1175, 27857), Row(1183, 27857), Row(1190, 27858),
    Row(1189, 27858), Row(1192, 27858), Row(1055, 27859), Row(1207, 27860), Row(1208, 27861), Row(1209, 27862),
    Row(1210, 27863),
};

// The subject dialog.
constexpr HintRow kSubjectRows[] = {
    Row(1111, 27900), Row(1423, 27900), Row(1418, 27900), Row(1432, 27900), Row(1460, 27901), Row(1424, 27901),
    Row(1419, 27901), Row(1433, 27901), Row(1461, 27902), Row(1425, 27902), Row(1420, 27902), Row(1434, 27902),
    Row(1462, 27903), Row(1427, 27903), Row(1421, 27903), Row(1435, 27903), Row(1426, 27904), Row(1430, 27905),
    Row(1431, 27906), Row(1422, 27907), Row(1, 27908), Row(1417, 27909), Row(2, 27910), Row(1428, 27911),
    Row(1429, 27912),
};

// The fixed-pipette window: four blocks of the same controls, one text per kind.
constexpr HintRow kFixedPipetteRows[] = {
    Row(1465, 28000), Row(1466, 28000), Row(1467, 28000), Row(1468, 28000), Row(1461, 28001), Row(1487, 28001),
    Row(1510, 28001), Row(1532, 28001), Row(1460, 28002), Row(1488, 28002), Row(1511, 28002), Row(1533, 28002),
    Row(1440, 28003), Row(1441, 28003), Row(1442, 28003), Row(1443, 28003), Row(1463, 28003), Row(1505, 28003),
    Row(1506, 28003), Row(1507, 28003), Row(1508, 28003), Row(1554, 28003), Row(1528, 28003), Row(1529, 28003),
    Row(1530, 28003), Row(1531, 28003), Row(1559, 28003), Row(1550, 28003), Row(1551, 28003), Row(1552, 28003),
    Row(1553, 28003), Row(1568, 28003), Row(1444, 28004), Row(1445, 28004), Row(1446, 28004), Row(1447, 28004),
    Row(1469, 28004), Row(1489, 28004), Row(1490, 28004), Row(1491, 28004), Row(1492, 28004), Row(1555, 28004),
    Row(1512, 28004), Row(1513, 28004), Row(1514, 28004), Row(1515, 28004), Row(1562, 28004), Row(1534, 28004),
    Row(1535, 28004), Row(1536, 28004), Row(1537, 28004), Row(1565, 28004), Row(1448, 28005), Row(1449, 28005),
    Row(1450, 28005), Row(1451, 28005), Row(1470, 28005), Row(1493, 28005), Row(1494, 28005), Row(1495, 28005),
    Row(1496, 28005), Row(1556, 28005), Row(1516, 28005), Row(1517, 28005), Row(1518, 28005), Row(1519, 28005),
    Row(1563, 28005), Row(1538, 28005), Row(1539, 28005), Row(1540, 28005), Row(1541, 28005), Row(1566, 28005),
    Row(1452, 28006), Row(1453, 28006), Row(1454, 28006), Row(1455, 28006), Row(1471, 28006), Row(1497, 28006),
    Row(1498, 28006), Row(1499, 28006), Row(1500, 28006), Row(1557, 28006), Row(1520, 28006), Row(1521, 28006),
    Row(1522, 28006), Row(1523, 28006), Row(1564, 28006), Row(1542, 28006), Row(1543, 28006), Row(1544, 28006),
    Row(1545, 28006), Row(1567, 28006), Row(1456, 28007), Row(1457, 28007), Row(1458, 28007), Row(1459, 28007),
    Row(1472, 28007), Row(1502, 28007), Row(1503, 28007), Row(1504, 28007), Row(1501, 28007), Row(1558, 28007),
    Row(1525, 28007), Row(1526, 28007), Row(1527, 28007), Row(1524, 28007), Row(1560, 28007), Row(1547, 28007),
    Row(1548, 28007), Row(1549, 28007), Row(1546, 28007), Row(1561, 28007),
};

// The sharpening dialog; Prescan has a second text while Shift is held over a picked detail, and three controls have their own in negative mode.
// The labels that keep their text for a negative share their slider's or combo's row.
constexpr HintRow kSharpenRows[] = {
    Row(1206, 38001), Row(kHintVariantB, 38002), Row(1209, 38003), Row(1210, 38004), Row(1205, 38005),
    Row(1208, 38005), Row(1486, 38006), Row(1492, 38007), Row(1509, 38007), Row(1207, 38007), Row(1493, 38008),
    Row(1510, 38008), Row(1037, 38008), Row(1030, 38009), Row(1537, 38010), Row(1414, 38011), Row(1415, 38011),
    Row(1213, 28100), Row(1416, 28101), Row(1490, 28102), Row(1534, 28103), Row(1511, 28104), Row(1038, 28104),
    Row(1495, 28105), Row(1512, 28105), Row(1039, 28105), Row(1496, 28106), Row(1513, 28106), Row(1040, 28106),
    Row(1203, 28107), Row(1498, 28108), Row(1204, 28108), Row(1031, 28109), Row(1, 28110), Row(3, 28111),
    Row(2, 28112), Row(kHintVariantF, 28113), Row(kHintVariantE, 28114), Row(kHintVariantC, 28114),
};

// The thumbnail overview; OK has another text when images are added to jobs.
// The grid has no tooltip: it would cover the thumbnails.
constexpr HintRow kOverviewRows[] = {
    Row(1, 28200), Row(2, 28201), Row(1265, 28202), Row(1266, 28203), Row(1397, 28204), Row(1010, 28205),
    Row(1011, 28206), Row(1012, 28207), Row(1013, 28208), Row(kHintVariantF, 28209),
};

// The guided palette's step buttons, shared by the palette and its setup dialog.
#define GUIDED_STEP_BUTTON_ROWS                                                                       \
  Row(1290, 26001), Row(1311, 37004), Row(1309, 26022), Row(1310, 26027), Row(1312, 26026),          \
      Row(1313, 26025), Row(1314, 26023), Row(1315, 26024), Row(1318, 37002), Row(1316, 37008),      \
      Row(1297, 26002)

// Three rows of its own and the 11 step buttons make 14. The macro expands to plain row
// expressions, so adding or removing a step button there changes this table and kGuidedSetupRows
// together. Eight of the step buttons take a text that the floating palette also uses: 1309 has
// 26022, as 1060 has there.
constexpr HintRow kGuidedPaletteRows[] = {
    Row(1320, 37000), Row(1321, 37003), Row(1293, 37009), GUIDED_STEP_BUTTON_ROWS,
};

// The 11 step buttons, the rows for 1, 2, 1287 and 1307, and 11 controls sharing text 37005 make
// 26. Those 11 are listed singly because their ids are not one run: 1307 and 1318 lie between 1298
// and 1319 but have texts of their own, 37001 and 37002.
constexpr HintRow kGuidedSetupRows[] = {
    GUIDED_STEP_BUTTON_ROWS, Row(1, 37010), Row(2, 37011), Row(1287, 37007), Row(1307, 37001),
    Row(1298, 37005), Row(1299, 37005), Row(1300, 37005), Row(1301, 37005), Row(1303, 37005),
    Row(1304, 37005), Row(1305, 37005), Row(1306, 37005), Row(1319, 37005), Row(1317, 37005),
    Row(1302, 37005),
};
#undef GUIDED_STEP_BUTTON_ROWS

// Takes the array by reference so that N is deduced from its type; a pointer parameter would lose
// the length. The count therefore follows the initialiser, and adding or removing a row needs no
// second edit. For kMultiJobRows N is 5.
template <size_t N>
constexpr HintTable TableOf(const HintRow (&rows)[N]) {
  // The array decays to a pointer to its first row, so no rows are copied: the table refers to the
  // array itself.
  return HintTable{rows, static_cast<int>(N)};
}

}  // namespace

// Finds the rows of a dialog and returns them by value as a pointer and a count. The rows are
// constants at namespace scope, so the pointer stays valid for the whole run and must not be
// freed. The dialog has to be known first because control ids repeat between dialogs: control 1
// has text 30001 in dialog 181, 27303 in 223 and 27401 in 226. A new dialog needs both an array
// above and a case here; without the case it gets the empty table.
HintTable HintTableOf(int dialogId) {
  // Dialog ids and control ids are separate number spaces: 1551 and 1554 are dialogs here but also
  // controls in kFixedPipetteRows.
  switch (dialogId) {
    // The variant keys mean something only within one table: kHintVariantD gives 26064 here but
    // 26062 in the floating palette, where 26064 belongs to kHintVariantE.
    case 110: return TableOf(kMainDialogRows);
    // Text 27204 alone serves 35 controls, seven groups of five such as 1515, 1056, 1049, 1042 and
    // 1035, so a change to that text shows on all of them.
    case 175: return TableOf(kExpertRows);
    // Control 1030 has text 30004 here but 26018 on the palette's general page, dialog 368.
    case 181: return TableOf(kGradationRows);
    // Texts 27300 and 27301 each serve three controls, so the nine rows need only five texts.
    case 223: return TableOf(kAutoPipetteFactorRows);
    // Control 1080 has text 27404 here, while dialogs 181 and 1566 both give it 30009.
    case 226: return TableOf(kGlobalColorRows);
    case 247:
    // Both ids return a pointer to the same array, so a changed row takes effect in both pages.
    // Controls 1300 to 1335, 36 in a row, all have text 27505.
    case 1551: return TableOf(kSelectiveColorRows);
    // Controls 1246 and 1247 also occur on the palette's general page, with 26063 and 26065
    // instead of 27601 and 27602.
    case 336: return TableOf(kIt8CalibrationRows);
    // The ids that share a text here mostly differ by 3000, as 4120 and 1120 do; 4509 also shares
    // its text with 1510. A text moved to another number must change in each row of its group.
    case 341: return TableOf(kOptionsGeneralRows);
    // The options pages reuse ids for different controls, so each page needs its own table: 1133
    // has text 27725 here and 27702 on page 341.
    case 342: return TableOf(kOptionsAutomaticRows);
    // Thirteen pairs of ids 3000 apart and the single control 1433 make 27 rows. The pair 4141 and
    // 1141 has text 27741 here but 27701 on page 341.
    case 343: return TableOf(kOptionsColorRows);
    // Control 1157 shares text 27775 with 1131 here, whereas on page 341 it shares 27703 with
    // 4157.
    case 344: return TableOf(kOptionsScannerRows);
    // The buttons 1 to 4 have rows only here; the tables of pages 341 to 344 contain none of these
    // ids.
    case 345: return TableOf(kOptionsRows);
    // The two zoom keys and the three variant keys stand beside ordinary control ids in the same
    // 18 rows, so a lookup treats them alike.
    case 367: return TableOf(kPaletteRows);
    // kHintVariantF gives 26073 here, 26058 in dialog 367, 28113 in 1564 and 28209 in 1567.
    case 368: return TableOf(kGeneralPageRows);
    // Control 1440 has text 26402 here and 28003 in dialog 1556.
    case 1541: return TableOf(kJobManagerRows);
    // This table and the one for 1550 both contain the step buttons, but 1320, 1321 and 1293 have
    // rows only here.
    case 1545: return TableOf(kGuidedPaletteRows);
    // The row for control 1044, text 27814, belongs to the trackbar whose positions
    // ResolutionAtTrackbar turns into a resolution.
    case 1547: return TableOf(kFramePageRows);
    // Controls 1189 and 1190 share text 27858 here and 27803 on the frame page, dialog 1547.
    case 1548: return TableOf(kDensitometerRows);
    // OK and Cancel, ids 1 and 2, have rows here but not in the table for 1545.
    case 1550: return TableOf(kGuidedSetupRows);
    // Texts 27900 to 27903 each serve four controls, which covers 16 of the 25 rows.
    case 1554: return TableOf(kSubjectRows);
    // Each of the four blocks has 28 controls, 112 rows in all: texts 28000 to 28002 occur once
    // per block and 28003 to 28007 five times per block.
    case 1556: return TableOf(kFixedPipetteRows);
    // Controls 1466 to 1469 also occur in dialog 1556, where 1466 has text 28000 instead of 26423.
    case 1558: return TableOf(kMultiJobRows);
    // kHintVariantE and kHintVariantC both lead to text 28114, so two controls can show the same
    // wording in negative mode while kHintVariantF has 28113.
    case 1564: return TableOf(kSharpenRows);
    // Controls 1, 1115 and 1076 to 1080 have the same texts as in dialog 181, but 1049 and 1050 do
    // not: 30112 and 30111 here, 30020 and 30022 there. The two tables therefore cannot be merged.
    case 1566: return TableOf(kHistogramRows);
    // Controls 1010 and 1011 have texts 28205 and 28206 here but 26400 and 26401 in dialog 1541.
    case 1567: return TableOf(kOverviewRows);
    // The negative tool's window and its two pages have separate tables, and no control id occurs
    // in more than one of the three.
    case 1568: return TableOf(kNegativeToolRows);
    // Controls 1348 and 1349 use texts 39292 and 39293, which the curves page gives to 1340 and
    // 1341, so rewording either text affects both pages.
    case 1569: return TableOf(kNegativeExpansionRows);
    // Row order does not follow control ids here: 1339 stands before 1338 because the rows run by
    // text, 39290 before 39291.
    case 1570: return TableOf(kNegativeCurvesRows);
    // An unknown dialog gets a count of 0 with the null pointer, so a loop bounded by the count
    // never reads a row.
    default: return HintTable{nullptr, 0};
  }
}
