#!/bin/sh
# What the BBS runs for the door: qxjorvo-door.sh NODE
# The door works on the files of its current folder, so start it in the
# market folder; each node has a configuration file naming its own drop file.
# The caller's line is the door's standard input and output (the default,
# QXJORVO_COM1=stdio); set QXJORVO_COM1=/dev/ttyS0 for a real serial port.
set -eu
node=${1:?usage: qxjorvo-door.sh NODE}
case $node in
  *[!0-9]*) echo "qxjorvo-door.sh: node must be a number" >&2; exit 2 ;;
esac
cd /srv/bbs/qxjorvo
exec @QX_BIN_DIR@/QXJORVO "qxjorvo-node$node.cfg"
