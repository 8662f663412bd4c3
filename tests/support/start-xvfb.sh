# Sourced by the test scripts that need an X server of their own: start_xvfb starts Xvfb on a
# display number it picks free, waits until it accepts connections (it writes the number to the
# descriptor then), exports DISPLAY and leaves the server's pid in xvfb_pid for the caller's
# clean-up.
start_xvfb() {
    local fd number
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r -t 30 number <&"$fd"
    exec {fd}>&-
    export DISPLAY=":$number"
}
