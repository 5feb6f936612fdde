-- The form designer in real X11 windows: the main window with its toolbox and the form appears, a
-- control drawn from the toolbox shows its handles, and a drag moves it on the grid.
local check = dofile(arg[0]:match("^(.*/)") .. "../scripts/support/check.lua")
check.eq(app.headless, false, "a display was given")
-- Nothing modal may wait for a person here.
app.onDialog(function() return "Cancel" end)
local path = check.scratch("x.frm")
os.remove(path)
local w = app.designWindow(path)
local win = w:windows()
app.pump()
local shown = {}
for _, t in ipairs(app.windows()) do shown[t.hWnd] = t end
check.eq(shown[win.main] and shown[win.main].title, "x.frm - Form Designer", "the designer's main window is on screen")

local clock
for _, t in ipairs(w:toolbox()) do
  if t.progId == "KVCL200.KvClockCtrl.1" then clock = t end
end
app.mouse(win.toolbox, "click", clock.left + 4, clock.top + 4)
app.mouse(win.form, "down", 16, 16)
app.mouse(win.form, "move", 96, 56)
app.mouse(win.form, "up", 96, 56)
local d = w:designer()
local c = d:form():find("KvClock1")
check.eq(string.format("%g %g", c.Left, c.Top), "240 240", "drawn by mouse")
check.eq(d:form():pixel(16, 16), 0x000000, "the primary's handle shows in the window")

-- A drag of 16 x 8 pixels moves it two grid steps right and one down.
app.mouse(win.form, "down", 50, 30)
app.mouse(win.form, "move", 66, 38)
app.mouse(win.form, "up", 66, 38)
check.eq(string.format("%g %g", c.Left, c.Top), "480 360", "the drag moved it")
app.pump()
check.eq(d:form():pixel(32, 24), 0x000000, "the handle moved with it")

w:command("Exit")   -- the unsaved-changes question is answered Cancel: the window stays
check.eq(w:closed(), false, "Cancel keeps the designer open")
app.onDialog(function() return "No" end)
w:command("Exit")
check.eq(w:closed(), true, "closed without saving")

-- formhost --design --screenshot in a window takes the designer's whole window as it closes.
if os.execute("command -v xdotool >/dev/null") then
  local lowest = -1
  while arg[lowest - 1] do lowest = lowest - 1 end
  local png, form = check.scratch("x2.png"), check.scratch("x2.frm")
  os.remove(png)
  os.remove(form)
  local title = "x2.frm - Form Designer"
  local ok = os.execute(("timeout 60 '%s' --design '%s' --screenshot '%s' & pid=$!; " ..
    "timeout 30 xdotool search --sync --name '%s' >/dev/null && sleep 1 && " ..
    "xdotool search --name '%s' key --window %%1 alt+F4; wait $pid"):format(arg[lowest], form, png, title, title))
  check.eq(ok, true, "the designer ran and closed")
  local bytes = assert(io.open(png, "rb"), "the screenshot was written as the designer closed"):read("a")
  check.eq(bytes:sub(1, 8), "\137PNG\r\n\26\n", "PNG signature")
  local width, height = string.unpack(">I4>I4", bytes, 17)
  check.eq(width .. "x" .. height, shown[win.main].width .. "x" .. shown[win.main].height, "the whole designer window")
else
  print("xdotool missing: the windowed screenshot is not checked")
end
