#!/usr/bin/env bash
# Throw-away PostgreSQL 15 cluster for the tests.
#   pg-cluster.sh start DIR   -> prints the URL of a superuser connection
#   pg-cluster.sh stop DIR
#   pg-cluster.sh halt DIR / resume DIR   -> stops the server and starts it again on the same port
#                                            (outage tests)
# PostgreSQL refuses to run as root, so the cluster belongs to the postgres user.
set -euo pipefail
cmd=$1; dir=$2
PGBIN=/usr/lib/postgresql/15/bin
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

case "$cmd" in
start)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  pwfile="$dir/.pw"
  pw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  umask 077; echo "$pw" > "$pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$pwfile"
  as_pg "$PGBIN/initdb" -D "$dir/data" -U zanto_admin --pwfile="$pwfile" -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
  port=""
  for _ in $(seq 1 50); do
    cand=$(( 20000 + RANDOM % 40000 ))
    if ! (exec 3<>/dev/tcp/127.0.0.1/$cand) 2>/dev/null; then port=$cand; break; fi
  done
  [ -n "$port" ] || { echo "no free port" >&2; exit 1; }
  opts="-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200"
  echo "$opts" > "$dir/opts"
  as_pg "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/log" -w -o "$opts" start >/dev/null
  echo "postgresql://zanto_admin:$pw@127.0.0.1:$port/postgres"
  ;;
halt)
  as_pg "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  ;;
resume)
  as_pg "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/log" -w -o "$(cat "$dir/opts")" start >/dev/null
  ;;
stop)
  as_pg "$PGBIN/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
esac
