# Sourced by run.sh: chooses the devices CorvoDriver opens and says so on one line.
#   source scripts/choose-mouse.sh PROGRAM [ROOT]
# A CORVO_VIRTUAL_DEVICES the user set wins. Otherwise the real hidraw devices when the program
# finds a supported mouse, receiver or boot loader attached (under ROOT, "/" by default), else
# the virtual Corvo mouse "plover".
if [ -n "${CORVO_VIRTUAL_DEVICES+set}" ]; then
  if [ -n "$CORVO_VIRTUAL_DEVICES" ]; then
    echo "Starting with the virtual devices \"$CORVO_VIRTUAL_DEVICES\" (CORVO_VIRTUAL_DEVICES); leave it unset to use an attached mouse."
  else
    echo "Starting with the real devices (CORVO_VIRTUAL_DEVICES is empty); leave it unset to start with the virtual mouse when none is attached."
  fi
elif attached=$("$1" --find-mouse "${2:-/}"); then
  export CORVO_VIRTUAL_DEVICES=""
  echo "Starting with the attached $attached; CORVO_VIRTUAL_DEVICES=plover bash scripts/run.sh starts with the virtual Corvo mouse instead."
else
  export CORVO_VIRTUAL_DEVICES=plover
  echo "No supported mouse attached: starting with the virtual Corvo mouse \"plover\"; plug one in, or set CORVO_VIRTUAL_DEVICES= (empty) to use the real devices."
fi
