#pragma once
// The records of the local saves, each stored as one JSON object whose members are its fields in
// order. They are described once, in core/SaveRecords.records, from which the build generates the
// structs and each one's VisitFields: the field list that drives reading and writing
// (core/JsonRecord.h), so a field added there is read and written with no other edit. Fields
// marked `secret` (the credentials) go through the visitor's Secret and never reach the disk in
// the clear.
#include "core/gen/SaveRecords.h"
