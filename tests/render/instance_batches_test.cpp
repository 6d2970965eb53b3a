// Grouping instances for instanced drawing: which group, in what order, with what data.
#include "render/instance_batches.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace regolith::render {
namespace {

// The x position doubles as a tag by which the tests recognise an instance after sorting. An alpha
// below 1 puts it among the blended ones.
MeshInstance at(MeshKind mesh, float x, float alpha = 1) {
    return {mesh, {{0.5f, 0.25f, 1.0f, alpha}, 0.75f}, glm::translate(Mat4(1), Vec3(x, 0, 0))};
}

TEST(InstanceBatches, GroupsByMeshOpaqueFirstKeepingSubmissionOrder) {
    InstanceBatches batches;
    batches.build({at(MeshKind::Sphere, 1), at(MeshKind::Box, 2, 0.5f), at(MeshKind::Box, 3),
                   at(MeshKind::Sphere, 4), at(MeshKind::Box, 5)});
    const auto& groups = batches.groups();
    ASSERT_EQ(groups.size(), 3u);
    // A group is a range of the shared instance array, and column 3 of a matrix holds its
    // translation, so this lists the tags in drawing order.
    auto xs = [&](const InstanceGroup& group) {
        std::vector<float> order;
        for (int i = group.first; i < group.first + group.count; ++i)
            order.push_back(batches.instances()[static_cast<std::size_t>(i)].modelAndMaterial[3].x);
        return order;
    };
    // Box comes before Sphere although a sphere was submitted first. Within a group the order of
    // submission holds: 3 before 5, then 1 before 4, and the see-through box 2 comes last.
    EXPECT_EQ(groups[0].mesh, MeshKind::Box);
    EXPECT_FALSE(groups[0].blended);
    EXPECT_EQ(xs(groups[0]), (std::vector<float>{3, 5}));
    EXPECT_EQ(groups[1].mesh, MeshKind::Sphere);
    EXPECT_EQ(xs(groups[1]), (std::vector<float>{1, 4}));
    EXPECT_EQ(groups[2].mesh, MeshKind::Box);
    EXPECT_TRUE(groups[2].blended);
    EXPECT_EQ(xs(groups[2]), (std::vector<float>{2}));
}

TEST(InstanceBatches, PacksTheMaterialBesideAnIntactTransform) {
    InstanceBatches batches;
    // Turning about a skewed axis and scaling unevenly makes the matrix entries differ, so a
    // swapped row or column would show.
    MeshInstance turned = at(MeshKind::Box, 7, 0.5f);
    turned.model = glm::scale(glm::rotate(turned.model, 0.7f, Vec3(1, 2, 3)), Vec3(2, 3, 4));
    batches.build({turned});
    const InstanceData& data = batches.instances().at(0);
    // Only three rows are compared. The bottom row of such a transform is 0, 0, 0, 1, which leaves
    // its four places free for the material.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(data.modelAndMaterial[column][row], turned.model[column][row]);
    }
    const Material material = data.material();
    EXPECT_FLOAT_EQ(material.color.r, 0.5f);
    EXPECT_FLOAT_EQ(material.color.g, 0.25f);
    EXPECT_FLOAT_EQ(material.color.b, 1.0f);
    // 0.5 * 255 is 127.5 and rounds to 128; the 0.75 below gives 191.25 and rounds to 191.
    EXPECT_FLOAT_EQ(material.color.a, 128 / 255.0f) << "in 255ths";
    EXPECT_FLOAT_EQ(material.emissive, 191 / 255.0f);
    batches.build({});
    EXPECT_TRUE(batches.groups().empty()) << "nothing left from the frame before";
    EXPECT_TRUE(batches.instances().empty());
}

}  // namespace
}  // namespace regolith::render
