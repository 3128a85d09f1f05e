#include "twain/capabilities.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "twain/capability_containers.h"
#include "twain/host_choices.h"

TW_UINT16 gXferMech;
TW_INT16 gPixelType;
uint8_t gBitDepthFlags[6][3];
TW_UINT16 gPixelFlavor[6];
uint32_t gXferCount = 65535;

const TW_UINT16 kSupportedCapabilities[15] = {
    CAP_XFERCOUNT,       CAP_SUPPORTEDCAPS,  CAP_UICONTROLLABLE, ICAP_COMPRESSION, ICAP_PLANARCHUNKY,
    ICAP_PHYSICALHEIGHT, ICAP_PHYSICALWIDTH, ICAP_PIXELFLAVOR,   ICAP_BITDEPTH,    ICAP_BITORDER,
    ICAP_PIXELTYPE,      ICAP_UNITS,         ICAP_XFERMECH,      ICAP_XRESOLUTION, ICAP_YRESOLUTION,
};

namespace {

constexpr uint32_t kMinusOne16 = 0xFFFF;  // TW_INT16 -1 in a one-value item

bool IsMemoryTransfer() { return gXferMech == TWSX_MEMORY; }

TW_UINT16 DefaultFlavor(int pixelType) { return pixelType == TWPT_CMYK ? TWPF_VANILLA : TWPF_CHOCOLATE; }

bool IsOfferedPixelType(uint32_t value) {
  return value == TWPT_BW || value == TWPT_GRAY || value == TWPT_RGB || value == TWPT_CMYK;
}

uint32_t Fix32Item(float value) {
  TW_FIX32 fix = MakeFix32(value);
  uint32_t item;
  std::memcpy(&item, &fix, sizeof item);
  return item;
}

TW_UINT16 OneValue16(TW_CAPABILITY* capability, uint32_t value) {
  return MakeOneValueContainer(capability, TWTY_UINT16, value);
}

// {8, 16} when the image has 16 bits per sample, else the one value 8.
TW_UINT16 EightOrSixteen(TW_CAPABILITY* capability, uint32_t currentIndex) {
  if (!gDataSourceState.deviceHas16Bits) return OneValue16(capability, 8);
  const TW_UINT16 depths[2] = {8, 16};
  return MakeEnumContainer(capability, EnumHeader{TWTY_UINT16, 2, currentIndex, 0}, depths);
}

// The depths of the pixel type a transfer started now delivers.
TW_UINT16 BitDepthAnswer(TW_CAPABILITY* capability, uint32_t currentIndex) {
  const TW_INT16 pixelType = CurrentPixelType();
  if (pixelType == TWPT_BW) return OneValue16(capability, 1);
  if (pixelType == TWPT_CMYK) return OneValue16(capability, 8);
  return EightOrSixteen(capability, currentIndex);
}

// The index of a pixel type in the enumeration {BW, GRAY, RGB, CMYK}.
uint32_t PixelTypeIndex(TW_INT16 pixelType) {
  return pixelType == TWPT_CMYK ? 3 : static_cast<uint32_t>(pixelType);
}

TW_UINT16 PixelTypeEnumeration(TW_CAPABILITY* capability) {
  const TW_UINT16 types[4] = {TWPT_BW, TWPT_GRAY, TWPT_RGB, TWPT_CMYK};
  const EnumHeader header{TWTY_UINT16, 4, PixelTypeIndex(CurrentPixelType()), PixelTypeIndex(DefaultPixelType())};
  return MakeEnumContainer(capability, header, types);
}

// Before an image is known (the source not yet enabled, and no image that it
// would open without asking the user) its size and resolutions cannot be told.
bool ImageIsKnown() { return gResolutionList.count > 0; }

TW_UINT16 PhysicalSize(TW_CAPABILITY* capability) {
  if (!ImageIsKnown()) return TWCC_SEQERROR;
  double inches = capability->Cap == ICAP_PHYSICALWIDTH ? gScanAreaInches.width : gScanAreaInches.height;
  return MakeOneValueContainer(capability, TWTY_FIX32, Fix32Item(static_cast<float>(inches)));
}

void ListResolution(std::vector<uint16_t>* values, uint16_t value) {
  if (std::find(values->begin(), values->end(), value) == values->end())
    values->insert(std::upper_bound(values->begin(), values->end(), value), value);
}

// The list with the current and the default resolution in it: a frame's own
// resolution (the user may type any) is listed where it falls, so that the
// indexes name the values MSG_GETCURRENT, MSG_GETDEFAULT and the image
// information give.
TW_UINT16 ResolutionEnumeration(TW_CAPABILITY* capability) {
  if (!ImageIsKnown()) return TWCC_SEQERROR;
  const uint16_t* list = gResolutionList.values;
  std::vector<uint16_t> values(list, list + std::min<uint32_t>(gResolutionList.count, 64));
  const uint16_t current = CurrentResolution();
  const uint16_t fallback = DefaultResolution();
  ListResolution(&values, current);
  ListResolution(&values, fallback);
  std::vector<TW_FIX32> items;
  for (uint16_t value : values) items.push_back(MakeFix32(value));
  auto indexOf = [&values](uint16_t value) {
    return static_cast<uint32_t>(std::find(values.begin(), values.end(), value) - values.begin());
  };
  const EnumHeader header{TWTY_FIX32, static_cast<uint32_t>(items.size()), indexOf(current), indexOf(fallback)};
  return MakeEnumContainer(capability, header, items.data());
}

TW_UINT16 ResolutionValue(TW_CAPABILITY* capability, TW_UINT16 message) {
  const uint16_t value = message == MSG_GETDEFAULT ? DefaultResolution() : CurrentResolution();
  return MakeOneValueContainer(capability, TWTY_FIX32, Fix32Item(value));
}

TW_UINT16 CurrentPixelFlavor(TW_CAPABILITY* capability, TW_UINT16 message) {
  if (message == MSG_GETDEFAULT) return OneValue16(capability, DefaultFlavor(CurrentPixelType()));
  // Outside a session no container: there is no pixel type to answer for.
  if (gTwainState < kStateOpen || gTwainState > kStateTransferring) return TWCC_SEQERROR;
  return OneValue16(capability, gPixelFlavor[CurrentPixelType()]);
}

// The host's choices are made before the source is enabled; after that the
// user's window (and then the announced image) decides.
bool BeforeEnabling() { return gTwainState <= kStateOpen; }

// The depths a pixel type is delivered in; 24 and 32 bits name the 8 of each sample.
bool IsOfferedDepth(TW_INT16 pixelType, uint32_t depth) {
  if (depth == 24 || depth == 32) depth = 8;
  switch (pixelType) {
    case TWPT_BW:
      return depth == 1;
    case TWPT_GRAY:
    case TWPT_RGB:
      return depth == 8 || (depth == 16 && gDataSourceState.deviceHas16Bits);
    default:
      return depth == 8;
  }
}

// The depth of a MSG_SET item into the flags of the current pixel type.
void WantDepth(uint32_t depth) {
  uint8_t* flags = gBitDepthFlags[gPixelType];
  if (depth == 24 || depth == 32) depth = 8;
  if (depth == 1) flags[kDepth1] = 1;
  if (depth == 8) flags[kDepth8] = 1;
  if (depth == 16) flags[kDepth16] = 1;
}

// Reads the depths of a one value or of every item of an enumeration (at
// most 16); TWCC_BADVALUE when the container holds fewer than it says.
TW_UINT16 ReadDepths(const TW_CAPABILITY* capability, uint32_t (&depths)[16], uint32_t* count) {
  if (capability->ConType == TWON_ONEVALUE) {
    *count = 1;
    return ReadOneValueItem(capability, &depths[0]) ? TWCC_SUCCESS : TWCC_BADVALUE;
  }
  if (capability->ConType != TWON_ENUMERATION) return TWCC_BADCAP;
  EnumHeader header;
  if (!ReadEnumHeader(capability, &header)) return TWCC_BADVALUE;
  *count = std::min<uint32_t>(header.count, 16);
  for (uint32_t i = 0; i < *count; ++i)
    if (!ReadEnumItem(capability, &depths[i], i)) return TWCC_BADVALUE;
  return TWCC_SUCCESS;
}

// The depths of the current pixel type, which they make the host's choice.
// Every item is read and checked before any is taken: a depth the type is
// never delivered in changes nothing. 16 bits come only in memory blocks: 16
// alone over a native transfer takes the 8 bits delivered instead.
TW_UINT16 SetBitDepth(const TW_CAPABILITY* capability) {
  uint32_t depths[16] = {};
  uint32_t count = 0;
  const TW_UINT16 code = ReadDepths(capability, depths, &count);
  if (code != TWCC_SUCCESS) return code;
  if (count == 0) return TWCC_BADVALUE;
  for (uint32_t i = 0; i < count; ++i)
    if (!IsOfferedDepth(gPixelType, depths[i])) return TWCC_BADVALUE;
  gHostStartValues.pixelTypeSet = true;
  std::memset(gBitDepthFlags[gPixelType], 0, 3);
  for (uint32_t i = 0; i < count; ++i) WantDepth(depths[i]);
  const uint8_t* flags = gBitDepthFlags[gPixelType];
  if (flags[kDepth16] && !flags[kDepth8] && !IsMemoryTransfer()) return kNearestValueTaken;
  return TWCC_SUCCESS;
}

TW_UINT16 SetPixelType(const TW_CAPABILITY* capability) {
  uint32_t value = 0;
  bool read;
  if (capability->ConType == TWON_ONEVALUE) {
    read = ReadOneValueItem(capability, &value);
  } else if (capability->ConType == TWON_ENUMERATION) {
    EnumHeader header;
    read = ReadEnumHeader(capability, &header) && ReadEnumItem(capability, &value, header.currentIndex);
  } else {
    return TWCC_BADCAP;
  }
  // The pixel type indexes the flag and flavour tables: only the offered ones.
  if (!read || !IsOfferedPixelType(value)) return TWCC_BADVALUE;
  TW_UINT16 code = TWCC_SUCCESS;
  // A native bitmap holds no CMYK, and a host's choice never makes a
  // four-colour frame: the nearest the source delivers is RGB.
  if (value == TWPT_CMYK) {
    value = TWPT_RGB;
    code = kNearestValueTaken;
  }
  gPixelType = static_cast<TW_INT16>(value);
  gHostStartValues.pixelTypeSet = true;
  return code;
}

uint8_t AxisBit(TW_UINT16 cap) { return cap == ICAP_XRESOLUTION ? kXResolutionSet : kYResolutionSet; }

// The host's resolution becomes the frame's; one resolution for both axes. A
// set that moves the other axis away from what the host set for it says so
// (TWRC_CHECKSTATUS): the host must read both again.
TW_UINT16 SetResolution(const TW_CAPABILITY* capability) {
  double dpi = 0.0;
  if (!ReadNumberItem(capability, &dpi)) return TWCC_BADVALUE;
  const uint16_t nearest = NearestListedResolution(dpi);
  // Without an image there is no list, and no resolution at or below 0 is near any.
  if (nearest == 0 || !(dpi > 0.0)) return TWCC_BADVALUE;
  HostStartValues& host = gHostStartValues;
  const uint8_t axis = AxisBit(capability->Cap);
  const uint8_t other = (kXResolutionSet | kYResolutionSet) & ~axis;
  const bool otherMoved = (host.resolutionAxes & other) && host.resolution != nearest;
  host.resolutionAxes = static_cast<uint8_t>(axis | (otherMoved ? 0 : host.resolutionAxes & other));
  host.resolution = nearest;
  if (nearest != dpi || otherMoved) return kNearestValueTaken;
  return TWCC_SUCCESS;
}

// A mechanism the source does not offer is refused and changes nothing.
TW_UINT16 SetXferMech(const TW_CAPABILITY* capability) {
  uint32_t value = 0;
  if (capability->ConType != TWON_ONEVALUE || !ReadOneValueItem(capability, &value)) return TWCC_BADVALUE;
  if (value != TWSX_NATIVE && value != TWSX_MEMORY) return TWCC_BADVALUE;
  gXferMech = static_cast<TW_UINT16>(value);
  return TWCC_SUCCESS;
}

// -1 (any number) or a positive count of images; the count is read as TW_INT16.
TW_UINT16 SetXferCount(const TW_CAPABILITY* capability) {
  uint32_t value = 0;
  if (!ReadOneValueItem(capability, &value)) return TWCC_BADVALUE;
  const auto count = static_cast<int16_t>(value & 0xFFFF);
  if (count == 0 || count < -1) return TWCC_BADVALUE;
  gXferCount = value & 0xFFFF;
  return TWCC_SUCCESS;
}

// A capability of one fixed value: that value is taken, any other refused.
TW_UINT16 SetFixedValue(const TW_CAPABILITY* capability, uint32_t fixed) {
  uint32_t value = 0;
  if (!ReadOneValueItem(capability, &value)) return TWCC_BADVALUE;
  return (value & 0xFFFF) == fixed ? TWCC_SUCCESS : TWCC_BADVALUE;
}

TW_UINT16 SetPixelFlavor(const TW_CAPABILITY* capability) {
  uint32_t value = 0;
  if (!ReadOneValueItem(capability, &value)) return TWCC_BADVALUE;
  if (value != TWPF_CHOCOLATE && value != TWPF_VANILLA) return TWCC_BADVALUE;
  gPixelFlavor[gPixelType] = static_cast<TW_UINT16>(value);
  return TWCC_SUCCESS;
}

bool IsSettable(TW_UINT16 cap) {
  switch (cap) {
    case CAP_XFERCOUNT:
    case ICAP_PIXELTYPE:
    case ICAP_XFERMECH:
    case ICAP_PIXELFLAVOR:
    case ICAP_BITDEPTH:
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION:
    case ICAP_UNITS:
    case ICAP_BITORDER:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ResetCapabilityDefaults() {
  gPixelType = DefaultPixelType();
  std::memset(gBitDepthFlags, 0, sizeof gBitDepthFlags);
  gBitDepthFlags[TWPT_BW][kDepth1] = 1;
  gBitDepthFlags[TWPT_GRAY][kDepth8] = 1;
  gBitDepthFlags[TWPT_RGB][kDepth8] = 1;
  for (int type = 0; type < 6; ++type) gPixelFlavor[type] = DefaultFlavor(type);
}

TW_INT16 ToTwainPixelType(int16_t imageMode) {
  switch (imageMode) {
    case 0:
      return TWPT_BW;
    case 1:
    case 10:
      return TWPT_GRAY;
    case 3:
    case 11:
      return TWPT_RGB;
    case 4:
      return TWPT_CMYK;
    default:
      return -1;
  }
}

TW_UINT16 GetCapability(TW_CAPABILITY* capability) {
  switch (capability->Cap) {
    case CAP_XFERCOUNT:
      return MakeOneValueContainer(capability, TWTY_INT16, gXferCount & 0xFFFF);
    case CAP_SUPPORTEDCAPS:
      return MakeArrayContainer(capability, ArrayHeader{TWTY_UINT16, 15}, kSupportedCapabilities);
    case CAP_UICONTROLLABLE:
      return MakeOneValueContainer(capability, TWTY_BOOL, 0);
    case ICAP_COMPRESSION:
      return OneValue16(capability, TWCP_NONE);
    case ICAP_PLANARCHUNKY:
      return OneValue16(capability, TWPC_CHUNKY);
    case ICAP_PHYSICALWIDTH:
    case ICAP_PHYSICALHEIGHT:
      return PhysicalSize(capability);
    case ICAP_PIXELFLAVOR:
      return OneValue16(capability, gPixelFlavor[CurrentPixelType()]);
    case ICAP_BITDEPTH:
      return BitDepthAnswer(capability, 0);
    case ICAP_BITORDER:
      return OneValue16(capability, TWBO_MSBFIRST);
    case ICAP_PIXELTYPE:
      return PixelTypeEnumeration(capability);
    case ICAP_UNITS:
      return OneValue16(capability, TWUN_INCHES);
    case ICAP_XFERMECH: {
      const TW_UINT16 mechanisms[2] = {TWSX_NATIVE, TWSX_MEMORY};
      uint32_t current = gXferMech == TWSX_MEMORY ? 1 : 0;
      return MakeEnumContainer(capability, EnumHeader{TWTY_UINT16, 2, current, 0}, mechanisms);
    }
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION:
      return ResolutionEnumeration(capability);
    default:
      return TWCC_BADCAP;
  }
}

TW_UINT16 GetCurrentCapability(TW_CAPABILITY* capability, TW_UINT16 message) {
  bool isDefault = message == MSG_GETDEFAULT;
  switch (capability->Cap) {
    case CAP_XFERCOUNT:
      return MakeOneValueContainer(capability, TWTY_INT16, isDefault ? kMinusOne16 : (gXferCount & 0xFFFF));
    case ICAP_COMPRESSION:
    case ICAP_PLANARCHUNKY:
    case ICAP_UNITS:
      return OneValue16(capability, 0);
    case ICAP_PHYSICALWIDTH:
    case ICAP_PHYSICALHEIGHT:
      return PhysicalSize(capability);
    case ICAP_PIXELTYPE:
      return OneValue16(capability, isDefault ? DefaultPixelType() : CurrentPixelType());
    case ICAP_XFERMECH:
      return OneValue16(capability, isDefault ? TW_UINT16{TWSX_NATIVE} : gXferMech);
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION:
      return ResolutionValue(capability, message);
    case ICAP_PIXELFLAVOR:
      return CurrentPixelFlavor(capability, message);
    case ICAP_BITDEPTH:
      return BitDepthAnswer(capability, CurrentBitsPerChannel() == 16 ? 1 : 0);
    case ICAP_BITORDER:
      return OneValue16(capability, TWBO_MSBFIRST);
    default:
      return TWCC_BADCAP;
  }
}

TW_UINT16 SetCapability(TW_CAPABILITY* capability) {
  if (!IsSettable(capability->Cap)) return TWCC_BADCAP;
  if (!BeforeEnabling()) return TWCC_SEQERROR;
  switch (capability->Cap) {
    case CAP_XFERCOUNT:
      return SetXferCount(capability);
    case ICAP_PIXELTYPE:
      return SetPixelType(capability);
    case ICAP_XFERMECH:
      return SetXferMech(capability);
    case ICAP_PIXELFLAVOR:
      return SetPixelFlavor(capability);
    case ICAP_BITDEPTH:
      return SetBitDepth(capability);
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION:
      return SetResolution(capability);
    case ICAP_UNITS:
      return SetFixedValue(capability, TWUN_INCHES);
    default:
      return SetFixedValue(capability, TWBO_MSBFIRST);
  }
}

TW_UINT16 ResetCapability(TW_CAPABILITY* capability) {
  if (IsSettable(capability->Cap) && !BeforeEnabling()) return TWCC_SEQERROR;
  switch (capability->Cap) {
    case ICAP_XFERMECH:
      gXferMech = TWSX_NATIVE;
      return OneValue16(capability, TWSX_NATIVE);
    case CAP_XFERCOUNT:
      gXferCount = 65535;
      return MakeOneValueContainer(capability, TWTY_INT16, kMinusOne16);
    case ICAP_PIXELTYPE:
      gPixelType = DefaultPixelType();
      gHostStartValues.pixelTypeSet = false;
      return OneValue16(capability, gPixelType);
    case ICAP_BITDEPTH:
      ResetCapabilityDefaults();
      gHostStartValues.pixelTypeSet = false;
      return EightOrSixteen(capability, 0);
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION:
      gHostStartValues.resolution = 0;
      gHostStartValues.resolutionAxes = 0;
      return TWCC_SUCCESS;
    case ICAP_UNITS:
    case ICAP_BITORDER:
      return TWCC_SUCCESS;
    default:
      return TWCC_BADCAP;
  }
}

TW_UINT16 OnCapability(const TwainCall& call) {
  auto* capability = static_cast<TW_CAPABILITY*>(call.data);
  if (!capability) return FailWith(TWCC_BADVALUE);
  TW_UINT16 code;
  switch (call.message) {
    case MSG_GET:
      code = GetCapability(capability);
      break;
    case MSG_GETCURRENT:
    case MSG_GETDEFAULT:
      code = GetCurrentCapability(capability, call.message);
      break;
    case MSG_SET:
      code = SetCapability(capability);
      break;
    case MSG_RESET:
      code = ResetCapability(capability);
      break;
    default:
      code = TWCC_BADPROTOCOL;
      break;
  }
  if (code == kNearestValueTaken) {
    gConditionCode = TWCC_SUCCESS;
    return TWRC_CHECKSTATUS;
  }
  gConditionCode = code;
  return code == TWCC_SUCCESS ? TWRC_SUCCESS : TWRC_FAILURE;
}

bool WantsCmyk8Memory() { return IsMemoryTransfer() && gBitDepthFlags[TWPT_CMYK][kDepth8]; }
bool WantsBw1() { return gBitDepthFlags[TWPT_BW][kDepth1]; }
bool WantsGray8() { return gBitDepthFlags[TWPT_GRAY][kDepth8]; }
bool WantsRgb8() { return gBitDepthFlags[TWPT_RGB][kDepth8]; }
bool WantsRgb16Memory() { return IsMemoryTransfer() && gBitDepthFlags[TWPT_RGB][kDepth16]; }
bool WantsGray16Memory() { return IsMemoryTransfer() && gBitDepthFlags[TWPT_GRAY][kDepth16]; }
bool IsTransferCountLimited() { return gXferCount < 65535; }
