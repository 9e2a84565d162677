#pragma once

#include "net/game/response.h"
