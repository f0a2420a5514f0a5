#!/usr/bin/env bash
# Tries the client on this machine: starts the sample service in the
# background, waits until it listens, runs the client, and stops the service
# when the client exits. Build first (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."

service=./build/tests/sample/quelvo-sample-service
client=./build/src/Quelvo
for f in "$service" "$client"; do
  if [ ! -x "$f" ]; then
    echo "run-local: $f is missing; build first: cmake -S . -B build -G Ninja && cmake --build build" >&2
    exit 1
  fi
done

# The client talks to the service host it was built with; the sample serves
# only a host on this machine.
host=$(sed -n 's/^QUELVO_SERVICE_HOST:[A-Z]*=//p' build/CMakeCache.txt 2>/dev/null || true)
host=${host:-http://127.0.0.1:8750/}
if [[ ! "$host" =~ ^http://(127\.0\.0\.1|localhost):([0-9]+)/?$ ]]; then
  echo "run-local: this build talks to $host, not to a sample service here;" >&2
  echo "run-local: configure with -DQUELVO_SERVICE_HOST=http://127.0.0.1:8750/ to try it locally" >&2
  exit 1
fi
port=${BASH_REMATCH[2]}

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

if listening; then
  echo "run-local: port $port is already in use; stop what listens there first" >&2
  exit 1
fi

"$service" "$port" &
service_pid=$!
stop_service() {
  kill "$service_pid" 2>/dev/null || true
  wait "$service_pid" 2>/dev/null || true
}
trap stop_service EXIT
trap 'exit 130' INT TERM

for _ in $(seq 1 100); do
  listening && break
  if ! kill -0 "$service_pid" 2>/dev/null; then
    echo "run-local: the sample service did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if ! listening; then
  echo "run-local: the sample service does not answer on port $port" >&2
  exit 1
fi

"$client"
