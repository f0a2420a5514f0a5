# The session token and passwords travel to the service host: plain http is
# allowed only when the service runs on this machine. Included by
# BuildSettings.cmake; also runs alone:
#   cmake -DQUELVO_SERVICE_HOST=https://clinic-api.example/ -P cmake/CheckServiceHost.cmake
string(TOLOWER "${QUELVO_SERVICE_HOST}" _quelvo_host)
if(NOT _quelvo_host MATCHES "^https://[^/]")
  if(NOT _quelvo_host MATCHES "^http://(localhost|127\\.[0-9]+\\.[0-9]+\\.[0-9]+)(:[0-9]+)?(/.*)?$")
    message(FATAL_ERROR "QUELVO_SERVICE_HOST \"${QUELVO_SERVICE_HOST}\" is not an https:// address. "
      "The session token and passwords would travel in clear: use https://, or http:// only for a service "
      "on this machine (localhost or 127.x.x.x).")
  endif()
endif()
unset(_quelvo_host)
