// The entries of record combos: groups by id with one separator, the order,
// and the prefix, exclusion, id and size filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/name_list.h"
#include "foundation/record_store.h"
#include "ui/main/tests/stores_fixture.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/record_combo_entries.h"

namespace {

constexpr RecordType kType = TagFromString("NgFm");

class RecordComboEntriesTest : public StoresTest {
 protected:
  // The data is size bytes of value 1, so records differ only in id, name and length. A failed
  // ASSERT here ends this helper but not the calling test.
  void Add(int32_t id, const char* name, uint32_t size = 4) {
    const std::vector<uint8_t> data(size, 1);
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kType, id, data.data(), size, name));
  }
  // Flattens each entry to "text#id" and the separator to "--", so that one vector comparison
  // checks text, id, order and the separator's place together.
  std::vector<std::string> Texts(const RecordComboFilter& filter) const {
    std::vector<std::string> texts;
    for (const RecordComboEntry& e : RecordComboEntries(gAppStore, kType, filter))
      texts.push_back(e.data == kComboSeparatorItem ? "--" : e.text + "#" + std::to_string(e.data));
    return texts;
  }
};

TEST_F(RecordComboEntriesTest, GroupsAndOrder) {
  Add(2600, "Zeta");
  Add(130, "beta");
  Add(2501, "Alpha");
  Add(140, "Gamma");
  RecordComboFilter filter;
  // Unsorted entries keep the order in which the records were added, not the order of their ids.
  EXPECT_EQ(Texts(filter), (std::vector<std::string>{"Zeta#2600", "beta#130", "Alpha#2501", "Gamma#140"}));
  filter.sorted = true;
  // Byte order: capitals before small letters.
  EXPECT_EQ(Texts(filter), (std::vector<std::string>{"Alpha#2501", "Gamma#140", "Zeta#2600", "beta#130"}));
  filter.groupLimit = 2501;
  // The limit itself belongs to the second group: 2501 stands after the separator, 140 before it.
  // Sorting works inside each group, so "beta" stays ahead of "Alpha".
  EXPECT_EQ(Texts(filter), (std::vector<std::string>{"Gamma#140", "beta#130", "--", "Alpha#2501", "Zeta#2600"}));
  filter.sorted = false;
  EXPECT_EQ(Texts(filter), (std::vector<std::string>{"beta#130", "Gamma#140", "--", "Zeta#2600", "Alpha#2501"}));
  // No record reaches the limit: no separator.
  filter.groupLimit = 5000;
  EXPECT_EQ(Texts(filter), (std::vector<std::string>{"Zeta#2600", "beta#130", "Alpha#2501", "Gamma#140"}));
}

TEST_F(RecordComboEntriesTest, Filters) {
  Add(130, "Agfa Optima 100");
  Add(131, "Agfa Optima II 200");
  Add(132, "Kodak Gold 200", 8);
  Add(133, "Agfa ");
  Add(100, "Agfa Alt");
  NameNode* prefixes = PushNameNode(nullptr, "Agfa ");
  NameNode* exclusions = PushNameNode(nullptr, "Agfa Optima II");
  RecordComboFilter filter;
  filter.prefixes = prefixes;
  // Shown without the prefix, unless the name is no longer than it.
  EXPECT_EQ(Texts(filter),
            (std::vector<std::string>{"Optima 100#130", "Optima II 200#131", "Agfa #133", "Alt#100"}));
  // Exclusions are matched against the full name, not the shortened text: "Agfa Optima II" removes
  // 131, which is shown as "Optima II 200". The minimum id then removes 100.
  filter.exclusions = exclusions;
  filter.minimumId = 128;
  EXPECT_EQ(Texts(filter), (std::vector<std::string>{"Optima 100#130", "Agfa #133"}));
  // A fresh filter drops the prefix list, which would have hidden the Kodak record.
  filter = RecordComboFilter();
  filter.sizeFilter = 8;
  EXPECT_EQ(Texts(filter), (std::vector<std::string>{"Kodak Gold 200#132"}));
  // A size of -1 accepts records of every length, so all five come back.
  filter.sizeFilter = -1;
  EXPECT_EQ(Texts(filter).size(), 5u);
  FreeNameList(&prefixes);
  FreeNameList(&exclusions);
}

TEST(NameListEntries, ListOrderOrSorted) {
  // Each push puts its node at the front, so b, C, a is read back as a, C, b.
  NameNode* list = PushNameNode(nullptr, "b");
  list = PushNameNode(list, "C");
  list = PushNameNode(list, "a");
  EXPECT_EQ(NameListEntries(list, false), (std::vector<std::string>{"a", "C", "b"}));
  EXPECT_EQ(NameListEntries(list, true), (std::vector<std::string>{"C", "a", "b"}));
  FreeNameList(&list);
}

}  // namespace
