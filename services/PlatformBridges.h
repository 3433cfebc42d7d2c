#pragma once
// Components the application root adds by type name outside its creation order: the push-message
// bridge ("FireBaseController", before the first frame on every channel but 4; services/push/) and
// the advertising component ("AdsController", on entry into the game when the common table's switch
// says so; services/ads/).
#include "core/ManagerComponent.h"
#include "services/ads/AdsController.h"
#include "services/push/FireBaseController.h"
