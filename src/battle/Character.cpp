#include "battle/Character.h"
