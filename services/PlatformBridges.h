#pragma once
// Components the application root adds by type name outside its creation order: the push-message
// bridge ("FireBaseController", before the first frame on every channel but 4) and the
// advertising component ("AdsController", on entry into the game when the common table's switch
// says so). The push bridge lives in services/push/; the advertising component only holds its
// place on the root object so far.
#include "core/ManagerComponent.h"
#include "services/push/FireBaseController.h"

class AdsController : public ManagerComponent<AdsController> {};
