#pragma once

// Makes the program's pictures (program icon, splash picture, toolbar pictures) available
// under ":/icons/". The library is static, so its resources must be pulled in by name.
void initAppResources();
