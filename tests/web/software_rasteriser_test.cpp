// Which browsers' WebGL draws on the CPU, by the names browsers report: the CPU rasterisers are
// found inside ANGLE's long names and in any case, and no GPU's name is taken for one.
#include <gtest/gtest.h>

#include "web/software_rasteriser.h"

using regolith::web::softwareRasteriser;

TEST(SoftwareRasteriserTest, TellsCpuRasterisersFromGpus) {
    struct Case {
        const char* name;
        bool software;
    };
    const Case cases[] = {
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
         "driver)",
         true},
        {"Google SwiftShader", true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"ANGLE (Mesa, LLVMPIPE (LLVM 15.0.7, 256 bits), OpenGL 4.5)", true},
        {"ANGLE (Microsoft, Microsoft Basic Render Driver Direct3D11 vs_5_0 ps_5_0, D3D11)", true},
        {"Apple Software Renderer", true},
        {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false},
        {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
        {"Adreno (TM) 640", false},
        {"Apple GPU", false},
        {"Mali-G78", false},
        // A browser that hides the device's name: drawn as on a GPU, as before.
        {"WebKit WebGL", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(softwareRasteriser(c.name), c.software) << c.name;
}
