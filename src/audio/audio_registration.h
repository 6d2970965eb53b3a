#pragma once

namespace regolith {

class Registry;

// SoundCues and the sound board's record in dumps.
void registerAudio(Registry& registry);

}  // namespace regolith
