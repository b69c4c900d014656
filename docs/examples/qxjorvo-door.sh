#!/bin/sh
# What the BBS runs for the door, in the market folder:
#   qxjorvo-door.sh NODE               the node's configuration file qxjorvo-nodeNODE.cfg
#   qxjorvo-door.sh ARGUMENTS...       the BBS's own arguments (-D DROPFILE -N NODE, a DOOR.SYS path ...)
# The door works on the files of its current folder, so start it in the
# market folder. The caller's line is the door's standard input and output
# (the default, QXJORVO_COM1=stdio) or the drop file's socket; set
# QXJORVO_COM1=/dev/ttyS0 for a real serial port. It ends in exec, so the
# BBS's hang-up signal reaches the door itself.
set -eu
[ $# -ge 1 ] || { echo "usage: qxjorvo-door.sh NODE | ARGUMENTS..." >&2; exit 2; }
cd /srv/bbs/qxjorvo
case $1 in
  '' | *[!0-9]*) exec @QX_BIN_DIR@/QXJORVO "$@" ;;
esac
[ $# -eq 1 ] || exec @QX_BIN_DIR@/QXJORVO "$@"
exec @QX_BIN_DIR@/QXJORVO "qxjorvo-node$1.cfg"
