#pragma once

#include "app/AssetFile.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the whole start-up may take, beside the bounds on each file: files that each stay
// within their own bounds can still add up to minutes of start-up and gigabytes. Each budget
// lies far above what the game's own assets take: 23 068 672 bytes of decoded images, 120 950
// faces drawn per frame, 9 066 960 bytes of decoded sound.
namespace startupBudget {

// Decoded pixels of every image read at start-up (textures, sky faces, height map, icon).
constexpr std::uint64_t kImageBytes = 256 * assetLimits::kMegabyte;
// Faces drawn per frame by every placed object: a model's faces times the objects that show it.
constexpr std::uint64_t kFacesDrawn = 1'000'000;
// Decoded samples of every sound.
constexpr std::uint64_t kSoundBytes = 160 * assetLimits::kMegabyte;

} // namespace startupBudget

enum class BudgetItem { ImageBytes, FacesDrawn, SoundBytes };

// Start-up counts what each file takes from the moment it begins until it ends; outside it
// (tests, tools) nothing is counted and nothing refused.
void beginStartupBudget();
void endStartupBudget();

// Adds what a file takes (a file counted twice adds up). Past the budget the program ends as
// a start-up failure does: a line saying which budget, then one line per file that took it,
// largest first, a wait for a key and status 1.
void spendStartupBudget(BudgetItem item, const std::string& file, std::uint64_t amount);
// Several files at once, all of them named if together they take more than the budget.
void spendStartupBudget(BudgetItem item, const std::vector<std::pair<std::string, std::uint64_t>>& files);

// What one more file may still take of the budget; the whole budget outside start-up.
std::uint64_t startupBudgetLeft(BudgetItem item);
// What start-up has taken so far.
std::uint64_t startupBudgetSpent(BudgetItem item);

// The lines of the refusal for what the files took, in the order they took it.
std::vector<std::string> budgetRefusal(BudgetItem item,
                                       const std::vector<std::pair<std::string, std::uint64_t>>& taken);
