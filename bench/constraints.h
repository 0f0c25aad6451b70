// The constraint base the benchmarks pair with a generated rule base of
// `rules` rules over askables a0, a1, ...: one constraint per ten rules,
// each of two to four askables, none shared.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kb/base_file.h"

namespace torv::bench {

inline kb::ConstraintBase constraintsFor(int rules) {
    std::mt19937 rng(7u + static_cast<unsigned>(rules));
    kb::ConstraintBase cb;
    std::vector<int> free(static_cast<std::size_t>(std::max(10, rules)));
    for (std::size_t i = 0; i < free.size(); ++i) free[i] = static_cast<int>(i);
    std::shuffle(free.begin(), free.end(), rng);
    std::size_t next = 0;
    for (int k = 1; k <= rules / 10 && next + 4 <= free.size(); ++k) {
        kb::Constraint c{k, {}};
        for (std::size_t m = 0, n = 2 + rng() % 3; m < n; ++m) c.warunki.push_back("a" + std::to_string(free[next++]));
        cb.constraints.push_back(std::move(c));
    }
    return cb;
}

}  // namespace torv::bench
