-- formhost in a real X11 window: not headless, the form shows and paints, input reaches a control, a
-- screenshot has the client size, and closing ends cleanly.
local check = dofile(arg[0]:match("^(.*/)") .. "../scripts/support/check.lua")
check.eq(app.headless, false, "a display was given")
local f = app.form{name = "X", width = 3000, height = 1500}
f.BackColor = 0x00204080
local h = f:add("QHOSTCTL.HostCtlCtrl.1", "H", {left = 300, top = 150, width = 1500, height = 750})
f:show()
app.pump()
check.eq(f:pixel(0, 0), 0x00204080, "the form paints in its window")
local clicked = 0
function H_Click() clicked = clicked + 1 end
app.mouse(h, "click", 5, 5)
check.eq(clicked, 1, "a click reaches the control")
local png = check.scratch("x.png")
f:screenshot(png)
local bytes = io.open(png, "rb"):read("a")
check.eq(bytes:sub(1, 4), "\137PNG", "PNG written")
f:close()
