-- Input goes through the real message paths to a control's window: mouse actions with buttons, shift
-- states and client coordinates, keys and characters to the focused control, Tab along the tab order.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "In", width = 6000, height = 3000}
local a = f:add("QHOSTCTL.HostCtlCtrl.1", "A", {left = 150, top = 150, width = 1500, height = 900})
local b = f:add("QHOSTCTL.HostCtlCtrl.1", "B", {left = 1800, top = 150, width = 1500, height = 900})
local c = f:add("QHOSTCTL.HostCtlCtrl.1", "C", {left = 3450, top = 150, width = 1500, height = 900})
f:show()

local log = {}
local function record(s) log[#log + 1] = s end
function A_MouseDown(button, shift, x, y) record(("down %d %d %d,%d"):format(button, shift, x, y)) end
function A_MouseUp(button, shift, x, y) record(("up %d %d %d,%d"):format(button, shift, x, y)) end
function A_MouseMove(button, shift, x, y) record(("move %d %d,%d"):format(button, x, y)) end
function A_Click() record("click") end
function A_DblClick() record("dblclick") end

local cases = {
  {{"click", 10, 12}, "move 0 10,12|down 1 0 10,12|up 1 0 10,12|click"},
  {{"click", 3, 4, "right", 1}, "move 0 3,4|down 2 1 3,4|up 2 1 3,4"},
  {{"down", 7, 8, "left", 2}, "move 0 7,8|down 1 2 7,8"},
  {{"move", 9, 9}, "move 1 9,9"},
  {{"up", 9, 9}, "up 1 0 9,9|click"},
  {{"dblclick", 5, 5}, "move 0 5,5|down 1 0 5,5|up 1 0 5,5|click|move 0 5,5|dblclick|up 1 0 5,5|click"},
}
for _, case in ipairs(cases) do
  log = {}
  app.mouse(a, table.unpack(case[1]))
  check.eq(table.concat(log, "|"), case[2], "mouse " .. case[1][1])
end
check.eq(a.Clicks >= 4, true, "clicks counted by the control")

-- Keys go to the control that has the focus; KeyPress may change the character or drop it.
log = {}
function B_KeyDown(code, shift) record(("kd %d %d"):format(code, shift)) end
function B_KeyUp(code, shift) record(("ku %d"):format(code)) end
function B_KeyPress(ch)
  record("kp " .. ch)
  if ch == string.byte("q") then return 0 end
  if ch == string.byte("a") then return string.byte("A") end
end
app.key(b, "press", "Q")
app.key(b, "press", "A")
app.char(b, "z")
app.key(b, "down", 0x25, 1)
app.key(b, "up", 0x25)
check.eq(b.Typed, "Az", "characters typed, changed and dropped")
check.eq(table.concat(log, "|"), "kd 81 0|kp 113|ku 81|kd 65 0|kp 97|ku 65|kp 122|kd 16 1|kd 37 1|ku 16|ku 37", "key events (Shift is a key too)")

-- Tab moves along the tab order, skipping TabStop = false and hidden controls; Shift+Tab goes back.
app.focus(a)
c.TabStop = false
app.key(a, "press", 0x09)
app.char(b, "1") -- b has the focus now, so the character lands there
check.eq(b.Typed, "Az1", "Tab moved to B")
b.Visible = false
app.focus(a)
app.key(a, "press", 0x09)
app.char(a, "2")
check.eq(a.Typed, "2", "Tab wrapped back to A, skipping hidden B and C")
b.Visible = true
app.key(a, "press", 0x09, 1)
app.char(b, "3")
check.eq(b.Typed, "Az13", "Shift+Tab went back to B")

-- A framework control is activated in place; the arrow keys are its own (its pre-translation takes
-- them before the form's key handling) and reach it once; Tab still leaves it.
local k = f:add("QTESTCTL.TestCtlCtrl.1", "K", {left = 150, top = 1500})
check.eq(k.hWnd ~= 0, true, "activated in place")
local keys = {}
function K_KeyDown(code, shift) keys[#keys + 1] = code end
function K_MouseDown(button, shift, x, y) keys[#keys + 1] = ("mouse %d,%d"):format(x, y) end
app.mouse(k, "down", 4, 5)
app.mouse(k, "up", 4, 5)
app.key(k, "press", 0x25)
app.key(k, "press", 0x22)
check.eq(table.concat(keys, ","), "mouse 4,5,37,34", "mouse and navigation keys reach the control once each")
app.focus(k)
app.key(k, "press", 0x09)
app.char(a, "4")
check.eq(a.Typed, "24", "Tab left the control for the next stop")
