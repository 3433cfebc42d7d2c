#pragma once
// Components the application root adds by type name outside its creation order: the push-message
// bridge ("FireBaseController", before the first frame on every channel but 4) and the
// advertising component ("AdsController", on entry into the game when the common table's switch
// says so). Both are inert so far: they only hold their place on the root object.
#include "core/ManagerComponent.h"

class FireBaseController : public ManagerComponent<FireBaseController> {};
class AdsController : public ManagerComponent<AdsController> {};
