/*
 * Pins down the conventions of the vector, quaternion and matrix types: which way yaw and pitch
 * turn, the range of returned angles, and that inverses undo transforms. Results are compared
 * within small tolerances because the arithmetic is in floats.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace eng::test {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, YawTurnsForwardFromPlusZTowardsPlusX) {
  ExpectNear(Quat::Euler(0, 0, 0) * Vec3::Forward(), {0, 0, 1});
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), {1, 0, 0});
  ExpectNear(Quat::Euler(0, 180, 0) * Vec3::Forward(), {0, 0, -1});
  ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0});  // pitch 90 looks down
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 350, 0}, {45, 270, 5}, {300, 10, 200}};
  for (Vec3 e : cases) {
    // Compares the rotations and not the angles, because different Euler triples can describe the
    // same rotation.
    Quat q = Quat::Euler(e);
    Quat back = Quat::Euler(q.EulerAngles());
    EXPECT_LT(Quat::Angle(q, back), 0.01f) << e.x << " " << e.y << " " << e.z;
  }
  // Returned angles are brought into the range from 0 up to 360, so -90 comes back as 270.
  ExpectNear(Quat::Euler(0, -90, 0).EulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(Math, LookRotationAndMatrixInverse) {
  Quat q = Quat::LookRotation({1, 0, 0});
  ExpectNear(q * Vec3::Forward(), {1, 0, 0});
  ExpectNear(q * Vec3::Up(), {0, 1, 0});
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 2, 2});
  ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({4, 5, 6})), {4, 5, 6});
}

}  // namespace
}  // namespace eng::test
