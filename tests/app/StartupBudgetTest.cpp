/*
 * Checks the start-up budget's bookkeeping: budgetRefusal turns what each file took into the lines
 * of a refusal, and spending counts only between beginStartupBudget and endStartupBudget.
 */
#include "app/StartupBudget.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Taken = std::vector<std::pair<std::string, std::uint64_t>>;

// One refusal holds the item whose limit was passed, the files in reading order with what each
// took, and the lines expected back.
struct RefusalCase {
    const char* what;
    BudgetItem item;
    Taken taken;
    std::vector<std::string> lines;
};

} // namespace

// The refusal names every file that took the budget, largest first, a file read twice once with
// its whole share.
TEST(StartupBudget, TheRefusalNamesTheFilesLargestFirst) {
    const std::string images = std::to_string(startupBudget::kImageBytes);
    const std::string faces = std::to_string(startupBudget::kFacesDrawn);
    // First case: 10 + 30 + 20 is 60, listed 30, 20, 10. Second: tree.obj, read twice, is summed
    // to 10 and listed once; box and coin tie at 7 and keep reading order, for 24 in all.
    const std::vector<RefusalCase> cases = {
        {"sizes out of order",
         BudgetItem::ImageBytes,
         {{"../a.png", 10}, {"../b.png", 30}, {"../c.png", 20}},
         {"ERROR: The game's files take more than its start-up budget: 60 bytes of decoded images, more than "
          "the largest allowed, " +
              images + " bytes",
          "../b.png 30 bytes", "../c.png 20 bytes", "../a.png 10 bytes"}},
        {"a file read twice, and a tie kept in reading order",
         BudgetItem::FacesDrawn,
         {{"../tree.obj", 5}, {"../box.obj", 7}, {"../tree.obj", 5}, {"../coin.obj", 7}},
         {"ERROR: The game's files take more than its start-up budget: 24 faces drawn per frame, more than "
          "the "
          "largest allowed, " +
              faces + " faces drawn per frame",
          "../tree.obj 10 faces drawn per frame", "../box.obj 7 faces drawn per frame",
          "../coin.obj 7 faces drawn per frame"}},
    };
    for (const RefusalCase& refusal : cases) {
        EXPECT_EQ(budgetRefusal(refusal.item, refusal.taken), refusal.lines) << refusal.what;
    }
}

// Outside start-up nothing is counted: tests and tools may load what they like.
TEST(StartupBudget, OnlyStartUpIsCounted) {
    beginStartupBudget();
    spendStartupBudget(BudgetItem::SoundBytes, "../sounds/a.mp3", 1000);
    EXPECT_EQ(startupBudgetLeft(BudgetItem::SoundBytes), startupBudget::kSoundBytes - 1000);
    EXPECT_EQ(startupBudgetLeft(BudgetItem::ImageBytes), startupBudget::kImageBytes);
    endStartupBudget();
    // This spends twice the whole budget after the end. Had it counted it would show, but spent
    // stays 1000 and left reads as the full budget again.
    spendStartupBudget(BudgetItem::SoundBytes, "../sounds/b.mp3", startupBudget::kSoundBytes * 2);
    EXPECT_EQ(startupBudgetSpent(BudgetItem::SoundBytes), 1000u);
    EXPECT_EQ(startupBudgetLeft(BudgetItem::SoundBytes), startupBudget::kSoundBytes);
}
