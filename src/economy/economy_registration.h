// The economy's registration table: the score panel and the income and speed buttons with their
// fields and pointer operations, and the static state they share (events, truck speeds).
#pragma once

namespace regolith {

class Registry;

void registerEconomy(Registry& registry);

}  // namespace regolith
