#pragma once
// The tests' local HTTP server is the project's small HTTP server (httpserver/), under the names
// the tests have always used.
#include "httpserver/HttpServer.h"

namespace testsupport {

using httpserver::DecodeForm;
using httpserver::HttpFields;
using httpserver::HttpReply;
using httpserver::HttpRequestRecord;
using httpserver::UrlDecode;
using LocalHttpServer = httpserver::HttpServer;

}  // namespace testsupport
