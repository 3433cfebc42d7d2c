#pragma once
// "server_conf.json": the server partitions and the channels each serves.
//
//   {"ServerPartition": [{"id": 1, "servers": [1, 2], "Channels": [1, 10], "CheckVersion": "http://...",
//                         "JumpIP": 2, "PartitionName": "Local", "Stage": "release"}, ...]}
#include <vector>

#include "config/gen/TableRecords.h"

struct ServerPartitionFields {
    table::ServerPartitionDefine row;

    template <class V>
    static void VisitFields(V& v, ServerPartitionFields& r) {
        v("id", r.row.id);
        v("servers", r.row.servers);
        v("Channels", r.row.Channels);
        v("CheckVersion", r.row.CheckVersion);
        v("JumpIP", r.row.JumpIP);
        v("PartitionName", r.row.PartitionName);
        v("Stage", r.row.Stage);
    }
};

struct ServerConfFile {
    std::vector<ServerPartitionFields> ServerPartition;

    template <class V>
    static void VisitFields(V& v, ServerConfFile& r) {
        v("ServerPartition", r.ServerPartition);
    }
};
