/*
 * Counts what start-up takes on three budgets: for each BudgetItem it keeps a running total and
 * the list of (file, amount) entries in the order they were spent. beginStartupBudget clears
 * everything and turns counting on, and endStartupBudget turns it off. spendStartupBudget is
 * ignored outside those two calls. Inside them, once a total passes its budget, spendStartupBudget
 * builds the refusal lines with budgetRefusal and ends the program through exitAfterKeyPress.
 * startupBudgetLeft and startupBudgetSpent read the totals, and loaders use them to size what they
 * may still decode.
 */
#include "app/StartupBudget.hpp"

#include "app/Console.hpp"

#include <algorithm>
#include <array>
#include <iostream>

namespace {

// One slot for each BudgetItem enumerator, used by both arrays below.
constexpr std::size_t kItems = 3;

// taken keeps every entry, so a refusal can name each file. total is their sum for each item. With
// counting false, every spend is dropped.
struct Spending {
    bool counting = false;
    std::array<std::vector<std::pair<std::string, std::uint64_t>>, kItems> taken;
    std::array<std::uint64_t, kItems> total = {};
};

Spending spending;

// The enumerators map to 0, 1 and 2, and the modulo keeps any other value inside the arrays.
std::size_t indexOf(BudgetItem item) {
    return static_cast<std::size_t>(item) % kItems;
}

std::uint64_t budgetOf(BudgetItem item) {
    switch (item) {
    case BudgetItem::ImageBytes:
        return startupBudget::kImageBytes;
    case BudgetItem::FacesDrawn:
        return startupBudget::kFacesDrawn;
    case BudgetItem::SoundBytes:
        return startupBudget::kSoundBytes;
    }
    // Reached only for a value outside the enumerators, which then has a budget of 0.
    return 0;
}

const char* unitOf(BudgetItem item) {
    return item == BudgetItem::FacesDrawn ? "faces drawn per frame" : "bytes";
}

const char* totalOf(BudgetItem item) {
    switch (item) {
    case BudgetItem::ImageBytes:
        return "bytes of decoded images";
    case BudgetItem::FacesDrawn:
        return "faces drawn per frame";
    case BudgetItem::SoundBytes:
        return "bytes of decoded sound";
    }
    return "";
}

} // namespace

void beginStartupBudget() {
    // Replacing the whole struct clears the lists and totals left by an earlier start-up.
    spending = Spending{};
    spending.counting = true;
}

void endStartupBudget() {
    spending.counting = false;
}

std::vector<std::string> budgetRefusal(BudgetItem item,
                                       const std::vector<std::pair<std::string, std::uint64_t>>& taken) {
    // Repeats are merged by file name. For example, taken {a 5, b 3, a 4} gives byFile {a 9, b 3}
    // and a total of 12, so the lines are the header, then "a 9", then "b 3".
    std::vector<std::pair<std::string, std::uint64_t>> byFile;
    std::uint64_t total = 0;
    for (const auto& [file, amount] : taken) {
        total += amount;
        const auto same = std::find_if(byFile.begin(), byFile.end(),
                                       [&file = file](const auto& entry) { return entry.first == file; });
        if (same == byFile.end()) {
            byFile.emplace_back(file, amount);
        } else {
            same->second += amount;
        }
    }
    // Largest first; files that took the same keep the order they were read in.
    std::stable_sort(byFile.begin(), byFile.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> lines = {
        "ERROR: The game's files take more than its start-up budget: " + std::to_string(total) + " " +
        totalOf(item) + ", more than the largest allowed, " + std::to_string(budgetOf(item)) + " " +
        unitOf(item)};
    for (const auto& [file, amount] : byFile) {
        lines.push_back(file + " " + std::to_string(amount) + " " + unitOf(item));
    }
    return lines;
}

void spendStartupBudget(BudgetItem item, const std::string& file, std::uint64_t amount) {
    spendStartupBudget(item, {{file, amount}});
}

void spendStartupBudget(BudgetItem item, const std::vector<std::pair<std::string, std::uint64_t>>& files) {
    if (!spending.counting) {
        return;
    }
    const std::size_t index = indexOf(item);
    for (const auto& [file, amount] : files) {
        spending.taken[index].emplace_back(file, amount);
        spending.total[index] += amount;
    }
    // The check comes only after every file of this call is added, so a group that passes the
    // budget together is named together in the refusal.
    if (spending.total[index] <= budgetOf(item)) {
        return;
    }
    std::string message;
    for (const std::string& line : budgetRefusal(item, spending.taken[index])) {
        // The lines are joined with newlines between them, with none before the first.
        message += (message.empty() ? "" : "\n") + line;
    }
    exitAfterKeyPress(std::cout, message);
}

std::uint64_t startupBudgetLeft(BudgetItem item) {
    const std::uint64_t budget = budgetOf(item);
    if (!spending.counting) {
        return budget;
    }
    const std::uint64_t spent = spending.total[indexOf(item)];
    // If budget 10 has spent 12, the result is 0 rather than a wrapped unsigned value.
    return spent < budget ? budget - spent : 0;
}

// This reads the total even when counting is off, so a finished start-up's totals stay readable
// until the next beginStartupBudget.
std::uint64_t startupBudgetSpent(BudgetItem item) {
    return spending.total[indexOf(item)];
}
