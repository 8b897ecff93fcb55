/*
 * Checks the matrix functions against known results and against each other, and the software
 * matrix stack against OpenGL's own. Matrices are 16 floats in column order with the translation
 * at 12 to 14, the layout glGetFloatv fills. The conversions are tied to GL in two steps:
 * getMatrixFromRotation is compared with MatrixStack::rotate, and the stack is compared with the
 * live modelview stack after each operation. Only that last comparison needs a GL context; the
 * other tests are plain arithmetic.
 */
#include "foundation/math/matrix.h"
#include "foundation/math/matrix_stack.h"
#include "tools/writers/offscreen_gl.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>

static const float PI = 3.14159265358979f;

// Fills the elements in storage order, so each group of four values is a column, not a row.
// Expects exactly 16 values, since the count is not checked here.
static Matrix4 makeMatrix(std::initializer_list<float> values)
{
    Matrix4 m;
    int i = 0;
    for (float v : values)
        m.m[i++] = v;
    return m;
}

static void expectMatrixNear(const Matrix4& a, const Matrix4& b, float tolerance, const char* what)
{
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << what << " element " << i;
}

TEST(Matrix, InverseTimesMatrixIsIdentity)
{
    Matrix4 identity;
    setIdentityMatrix(identity);
    Matrix4 rotation;
    getMatrixFromRotation(rotation, {0.7f, 2.0f / 7, 3.0f / 7, 6.0f / 7});
    // Elements 12 to 14 are the translation. With them the inverse is no longer just the
    // transpose, as it would be for a pure rotation.
    rotation.m[12] = 5;
    rotation.m[13] = -3;
    rotation.m[14] = 2;
    // The fourth matrix has 1 0 2 5 as its last row, so code that assumes 0 0 0 1 there fails. The
    // fifth has the determinant 0.1³ = 0.001, which must still count as invertible.
    Matrix4 cases[] = {
        identity,
        rotation,
        makeMatrix({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}),
        makeMatrix({1, 2, 0, 1, 0, 1, 3, 0, 4, 0, 1, 2, 1, 1, 1, 5}),
        makeMatrix({0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 1}),
    };
    for (const Matrix4& m : cases) {
        Matrix4 inverse, product;
        // The result is 1 on success and 0 for a singular matrix. A failed call leaves inverse
        // unwritten, so the test stops here instead of multiplying by it.
        ASSERT_EQ(invertMatrixBy(inverse, m), 1);
        expectMatrixNear(multiplyMatrixBy(product, m, inverse), identity, 1e-5f, "m·m⁻¹");
        expectMatrixNear(multiplyMatrixBy(product, inverse, m), identity, 1e-5f, "m⁻¹·m");
    }
    Matrix4 same = identity, back;
    EXPECT_EQ(invertMatrixBy(back, identity), 1);
    expectMatrixNear(back, same, 0, "identity inverts to itself");
}

TEST(Matrix, SingularMatrixLeavesTheOutputUntouched)
{
    Matrix4 zero = {};
    Matrix4 equalColumns = makeMatrix({1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 1, 1});
    // Both determinants are exactly 0: one matrix is all zeros, the other repeats 1 2 3 4 in its
    // first two columns. Small integers keep the float arithmetic exact, so no tolerance is
    // needed.
    for (const Matrix4& m : {zero, equalColumns}) {
        Matrix4 out;
        // The 42s mark the output, and a failed inversion must leave all 16 of them in place.
        for (float& v : out.m)
            v = 42;
        EXPECT_EQ(getMatrixDeterminant(m), 0);
        EXPECT_EQ(invertMatrixBy(out, m), 0);
        for (float v : out.m)
            EXPECT_EQ(v, 42);
    }
}

TEST(Matrix, SameObjectAsInputAndOutput)
{
    Matrix4 a = makeMatrix({1, 2, 0, 1, 0, 1, 3, 0, 4, 0, 1, 2, 1, 1, 1, 5});
    Matrix4 b = makeMatrix({2, 0, 1, 0, 1, 1, 0, 0, 0, 3, 1, 0, 4, 0, 0, 1});
    Matrix4 expected, work = a;
    multiplyMatrixBy(expected, a, b);
    // Here work is output and left operand at once. Storing results straight into it would change
    // elements that are still to be read, so the outcome must equal the one written to a separate
    // matrix, with tolerance 0.
    multiplyMatrixBy(work, work, b);
    expectMatrixNear(work, expected, 0, "a = a·b");
    work = b;
    multiplyMatrixBy(expected, a, b);
    multiplyMatrixBy(work, a, work);
    expectMatrixNear(work, expected, 0, "b = a·b");
    work = a;
    multiplyMatrixBy(expected, a, a);
    multiplyMatrixBy(work, work, work);
    expectMatrixNear(work, expected, 0, "a = a·a");

    transposeMatrix(expected, a);
    work = a;
    transposeMatrix(work, work);
    expectMatrixNear(work, expected, 0, "transpose in place");
    invertMatrixBy(expected, a);
    work = a;
    invertMatrixBy(work, work);
    expectMatrixNear(work, expected, 0, "invert in place");
}

TEST(Matrix, DeterminantAndMinor)
{
    Matrix4 m = makeMatrix({1, 2, 0, 1, 0, 1, 3, 0, 4, 0, 1, 2, 1, 1, 1, 5});
    float minor[9];
    // Leaves out column 1 and row 2: the second group of four goes, and the third value of each
    // other group. Thus 1 2 0 1 gives 1 2 1, 4 0 1 2 gives 4 0 2, and 1 1 1 5 gives 1 1 5.
    getMatrixMinorBy(m, minor, 1, 2);
    const float expected[9] = {1, 2, 1, 4, 0, 2, 1, 1, 5};
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(minor[i], expected[i]) << i;
    // Clearing the first value of the other groups with the first group leaves 1·(4 + 2) − 3·(−32
    // − 2) = 6 + 102 = 108.
    EXPECT_FLOAT_EQ(getMatrixDeterminant(m), 108);
}

struct RotationCase {
    const char* what;
    Matrix4 matrix;
    Quaternion quaternion;
    Rotation rotation;
};

TEST(Matrix, QuaternionAndRotationConversions)
{
    Matrix4 quarterZ, identity, halfX;
    getMatrixFromRotation(quarterZ, {PI / 2, 0, 0, 1});
    // With cos 90° = 0 and sin 90° = 1, column order puts +1 at m[1] and −1 at m[4]: the x axis
    // turns onto y.
    EXPECT_NEAR(quarterZ.m[0], 0, 1e-6);
    EXPECT_NEAR(quarterZ.m[1], 1, 1e-6);
    EXPECT_NEAR(quarterZ.m[4], -1, 1e-6);
    EXPECT_NEAR(quarterZ.m[5], 0, 1e-6);
    setIdentityMatrix(identity);
    halfX = makeMatrix({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
    const float h = sqrtf(0.5f);
    // The expected values fit an angle of −2·acos(w). For the quarter turn w = √0.5 gives −π/2,
    // and the axis is −√0.5 / sin(π/4) = −1; with both signs flipped it is still the same turn.
    // The identity has no axis to recover, so its axis stays zero.
    RotationCase cases[] = {
        {"quarter turn about z", quarterZ, {0, 0, -h, h}, {-PI / 2, 0, 0, -1}},
        {"identity", identity, {0, 0, 0, 1}, {0, 0, 0, 0}},
        {"half turn about x", halfX, {1, 0, 0, 0}, {-PI, 1, 0, 0}},
    };
    for (const RotationCase& c : cases) {
        Quaternion q;
        getQuaternionFromMatrix(q, c.matrix);
        EXPECT_NEAR(q.x, c.quaternion.x, 1e-6) << c.what;
        EXPECT_NEAR(q.y, c.quaternion.y, 1e-6) << c.what;
        EXPECT_NEAR(q.z, c.quaternion.z, 1e-6) << c.what;
        EXPECT_NEAR(q.w, c.quaternion.w, 1e-6) << c.what;
        Rotation r;
        getRotationFromMatrix(r, c.matrix);
        EXPECT_NEAR(r.angle, c.rotation.angle, 1e-5) << c.what;
        EXPECT_NEAR(r.x, c.rotation.x, 1e-5) << c.what;
        EXPECT_NEAR(r.y, c.rotation.y, 1e-5) << c.what;
        EXPECT_NEAR(r.z, c.rotation.z, 1e-5) << c.what;
        Matrix4 back;
        // Going back to a matrix shows that the flipped signs, and the zero axis of the identity,
        // still describe the matrix they came from.
        expectMatrixNear(getMatrixFromRotation(back, r), c.matrix, 1e-5f, c.what);
    }

    Rotation r;
    // w = −1 gives −2·acos(−1) = −2π. The sine of half that angle is 0, so x, y and z must come
    // back as they are instead of being divided by it.
    getRotationFromQuaternion(r, {0.25f, 0.5f, 0.75f, -1});
    EXPECT_EQ(r.angle, -6.2831855f);
    EXPECT_EQ(r.x, 0.25f);
    EXPECT_EQ(r.y, 0.5f);
    EXPECT_EQ(r.z, 0.75f);
}

TEST(Matrix, RotationsAgreeWithTheGlRotationAndCompose)
{
    MatrixStack stack;
    // The axis 2 3 6 over 7 has length 1, because 4 + 9 + 36 = 49.
    const Rotation turns[] = {{0.3f, 1, 0, 0}, {-1.2f, 0, 1, 0}, {2.5f, 2.0f / 7, 3.0f / 7, 6.0f / 7}, {3.0f, 0, 0, 1}};
    for (const Rotation& t : turns) {
        Matrix4 m;
        getMatrixFromRotation(m, t);
        stack.loadIdentity();
        // rotate takes degrees, as glRotate does, while a Rotation holds radians.
        stack.rotate(t.angle * 180 / PI, t.x, t.y, t.z);
        expectMatrixNear(m, stack.top(), 1e-5f, "rotation against glRotate");
        Rotation back;
        getRotationFromMatrix(back, m);
        Matrix4 again;
        // The recovered angle and axis can differ from t in sign, so the matrices are compared and
        // not the rotations.
        expectMatrixNear(getMatrixFromRotation(again, back), m, 1e-5f, "matrix to rotation and back");
    }
    Rotation composed;
    composeRotationBy(composed, turns[0], turns[2]);
    Matrix4 a, b, product, fromComposed;
    multiplyMatrixBy(product, getMatrixFromRotation(a, turns[0]), getMatrixFromRotation(b, turns[2]));
    expectMatrixNear(getMatrixFromRotation(fromComposed, composed), product, 1e-5f, "composition");
}

static Matrix4 readGlMatrix(GLenum which)
{
    Matrix4 m;
    glGetFloatv(which, m.m);
    return m;
}

TEST(MatrixStack, AgreesWithTheGlStack)
{
    OffscreenGL gl(64, 64);
    ASSERT_TRUE(gl.ready());
    MatrixStack stack;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // One operation in both forms. The lambdas capture nothing, which lets them convert to plain
    // function pointers. Each step builds on the result of those before it, so the order counts:
    // the second pop must bring back the product of perspective and look-at.
    struct Step {
        const char* what;
        void (*cpu)(MatrixStack&);
        void (*gpu)();
    } steps[] = {
        {"perspective", [](MatrixStack& s) { s.perspective(60, 4.0f / 3, 10, 50000); },
         [] { gluPerspective(60, 4.0 / 3, 10, 50000); }},
        {"look-at", [](MatrixStack& s) { s.lookAt(100, 200, -300, 5, 10, 15, 0, 1, 0); },
         [] { gluLookAt(100, 200, -300, 5, 10, 15, 0, 1, 0); }},
        {"push", [](MatrixStack& s) { s.push(); }, [] { glPushMatrix(); }},
        {"translate", [](MatrixStack& s) { s.translate(12.5f, -3, 40); }, [] { glTranslatef(12.5f, -3, 40); }},
        {"rotate y", [](MatrixStack& s) { s.rotate(33, 0, 1, 0); }, [] { glRotatef(33, 0, 1, 0); }},
        {"rotate axis", [](MatrixStack& s) { s.rotate(-71, 1, 2, 3); }, [] { glRotatef(-71, 1, 2, 3); }},
        {"rotate zero axis", [](MatrixStack& s) { s.rotate(45, 0, 0, 0); }, [] { glRotatef(45, 0, 0, 0); }},
        {"scale", [](MatrixStack& s) { s.scale(2, 0.5f, -1); }, [] { glScalef(2, 0.5f, -1); }},
        {"push again", [](MatrixStack& s) { s.push(); }, [] { glPushMatrix(); }},
        {"rotate x", [](MatrixStack& s) { s.rotate(90, 1, 0, 0); }, [] { glRotatef(90, 1, 0, 0); }},
        {"pop", [](MatrixStack& s) { s.pop(); }, [] { glPopMatrix(); }},
        {"multiply", [](MatrixStack& s) { s.multiply(makeMatrix({1, 2, 0, 0, 0, 1, 3, 0, 4, 0, 1, 0, 7, 8, 9, 1})); },
         [] { glMultMatrixf(makeMatrix({1, 2, 0, 0, 0, 1, 3, 0, 4, 0, 1, 0, 7, 8, 9, 1}).m); }},
        {"pop to the camera", [](MatrixStack& s) { s.pop(); }, [] { glPopMatrix(); }},
        {"load identity", [](MatrixStack& s) { s.loadIdentity(); }, [] { glLoadIdentity(); }},
        {"look-at along y", [](MatrixStack& s) { s.lookAt(0, 0, 0, 0, 10, 0.01f, 0, 0, 1); },
         [] { gluLookAt(0, 0, 0, 0, 10, 0.01, 0, 0, 1); }},
    };
    for (const Step& step : steps) {
        step.cpu(stack);
        step.gpu();
        Matrix4 expected = readGlMatrix(GL_MODELVIEW_MATRIX);
        // The allowed error grows with the largest element, as float rounding does: for a largest
        // value of 400 it is 8e-4. Starting at 1 keeps it from falling below 2e-6.
        float scale = 1;
        for (float v : expected.m)
            scale = fmaxf(scale, fabsf(v));
        expectMatrixNear(stack.top(), expected, scale * 2e-6f, step.what);
        // Both sides count the bottom entry, so the depth is 1 before the first push and 3 after
        // the second.
        GLint depth;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(stack.getDepth(), depth) << step.what;
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(MatrixStack, OverflowAndUnderflowChangeNothing)
{
    MatrixStack stack;
    EXPECT_FALSE(stack.pop());
    stack.translate(1, 2, 3);
    // A new stack already holds one entry, so MATRIX_STACK_DEPTH − 1 pushes fill it.
    for (int i = 1; i < MATRIX_STACK_DEPTH; i++)
        EXPECT_TRUE(stack.push());
    EXPECT_FALSE(stack.push());
    EXPECT_EQ(stack.getDepth(), MATRIX_STACK_DEPTH);
    // Element 13 is the y translation. It is still 2 because each push copies the top, and the
    // refused push leaves it alone.
    EXPECT_EQ(stack.top().m[13], 2);
}
