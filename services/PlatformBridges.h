#pragma once
// Components the application root adds by type name outside its creation order: the push-message
// bridge ("FireBaseController", before the first frame on every channel but 4), inert so far: it
// only holds its place on the root object. The advertising component is services/ads/.
#include "core/ManagerComponent.h"

class FireBaseController : public ManagerComponent<FireBaseController> {};
