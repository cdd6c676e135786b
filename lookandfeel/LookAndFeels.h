#pragma once

// Every look-and-feel the editor gives its controls, in one include.
#include "lookandfeel/CustomLookAndFeel.h"
#include "lookandfeel/LogoLookAndFeel.h"
#include "lookandfeel/NotificationLookAndFeel.h"
#include "lookandfeel/ToggleLookAndFeels.h"
