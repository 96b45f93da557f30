#pragma once
// Component-wise closeness of two vectors, each axis reported on its own.
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace vh::test {

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace vh::test
