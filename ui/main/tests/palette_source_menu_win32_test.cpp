// The palette's right-click menu on the real main window over an image file:
// it lists the rows of the device table, each after the vendor's name, and
// the row a user picks is the one that opens.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "state/data_source_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/tests/image_device_fixture.h"
#include "ui/main/tests/pump_messages_win32.h"

namespace {

class PaletteSourceMenu : public ImageDeviceTest {
 protected:
  void TearDown() override {
    DestroyMainDialog();
    ImageDeviceTest::TearDown();
  }
};

// The second row is the overview: picked from the menu, it asks for the folder to show.
TEST_F(PaletteSourceMenu, TheRowPickedFromTheMenuOpens) {
  ASSERT_TRUE(CreateMainDialog());
  PumpMessages();
  HWND palette = static_cast<HWND>(gPaletteWindow);
  ASSERT_NE(palette, nullptr);
  ShowWindow(palette, SW_SHOW);
  std::vector<std::string> items;
  std::thread person([&] {
    HWND menu = nullptr;
    WaitUntil([&] { return (menu = FindWindowA("#32768", nullptr)) != nullptr && IsWindowVisible(menu); }, 5000);
    if (!menu) return;
    HMENU list = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(list); ++i) {
      char text[128] = "";
      GetMenuStringA(list, i, text, sizeof text, MF_BYPOSITION);
      items.push_back(text);
    }
    // Down to the second row, and Enter.
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageA(menu, WM_KEYDOWN, key, 0);
  });
  ScopedPrompts prompts;
  prompts.Cancel(PromptKind::kFolder);
  SendMessageA(palette, WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
  person.join();
  // No image has been opened before: the table holds its two fixed rows.
  ASSERT_EQ(items, (std::vector<std::string>{"ZIR Bild \xF6" "ffnen...", "ZIR \xDC" "bersicht..."}));
  WaitUntil([&] {
    PumpMessages();
    return !prompts.Asked().empty();
  }, 5000);
  ASSERT_EQ(prompts.Asked().size(), 1u) << "the picked row did not open";
  EXPECT_EQ(prompts.Asked(0).title, "Bild-Ordner lokalisieren:");
}

}  // namespace
