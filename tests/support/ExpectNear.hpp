/*
 * Test checks that compare glm vectors and 4x4 matrices entry by entry within an absolute
 * tolerance, and report each mismatch through gtest under the caller's label.
 */
#pragma once

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <string>

// Component by component, each within the tolerance.
inline void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

inline void expectNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance,
                       const std::string& what = "") {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // glm indexes the column first, so a mismatch in the x translation reports as [3][0].
            EXPECT_NEAR(actual[column][row], expected[column][row], tolerance)
                << what << " [" << column << "][" << row << "]";
        }
    }
}
