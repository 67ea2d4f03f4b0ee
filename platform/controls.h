// @file Controls of a form: picture box, image, label, shape and timer; the one header the
// screens include.
#pragma once

#include "platform/control.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/picture_box.h"
#include "platform/shape.h"
#include "platform/timer.h"
