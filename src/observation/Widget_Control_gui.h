// The widget helpers and the control adapter are core's, shared by every form.
#pragma once

#include "core/Widget_Control_gui.h"
