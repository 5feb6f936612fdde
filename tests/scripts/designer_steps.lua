-- Steps a script makes through the designer window's designer show in the window as a person's do:
-- the docked property window's values and the handles follow. `formhost --design --screenshot` writes
-- the designer's whole window, the same pixels the window shows.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local CLOCK, ODDPIC = "KVCL200.KvClockCtrl.1", "KVODDPIC.KvoddpicCtrl.1"

local lowest = -1
while arg[lowest - 1] do lowest = lowest - 1 end
local formhost = arg[lowest]

local path = check.scratch("steps.frm")
os.remove(path)
local w = app.designWindow(path)
local win = w:windows()
local d = w:designer()
local f = d:form()

local function row(name)
  for _, r in ipairs((d:gridRows())) do
    if r.name == name then return r.value end
  end
end

-- The grid is 8 pixels (120 twips); a handle is 6 pixels around its point, so the pixel two up and
-- left of a corner is the top-left handle's (filled on the primary) and never a grid dot.
local function handleAt(x, y) return f:pixel(x - 2, y - 2) == 0x000000 end

check.eq(d:draw(CLOCK, 120, 240, 1320, 840), "KvClock1", "a clock drawn by the script")
check.eq(row("Name"), "KvClock1", "the docked grid shows the drawn clock")
check.eq(handleAt(8, 16), true, "its handle")

check.eq(d:set("KvClock1", "Left", "480"), true, "Left set by the script")
check.eq(row("Left"), "480", "the docked grid shows the new Left")
check.eq(handleAt(32, 16), true, "the handle moved to the new Left")
check.eq(handleAt(8, 16), false, "no handle where it was")

d:move(240, 120)
check.eq(row("Left") .. " " .. row("Top"), "720 360", "the grid follows a move")
check.eq(handleAt(48, 24), true, "the handle follows a move")

d:set("KvClock1", "AlarmHour", "7")
check.eq(row("AlarmHour"), "7", "the control's own property in the grid")
d:undo()
check.eq(row("AlarmHour") ~= "7", true, "undone in the grid")
d:undo()
check.eq(row("Left") .. " " .. row("Top"), "480 240", "the move undone in the grid")
check.eq(handleAt(32, 16), true, "and on the surface")

-- The clock's face shows the time, which another process would not share: the form is saved without it.
d:delete()
check.eq(row("Name"), f.Name, "nothing selected: the grid shows the form")
check.eq(handleAt(32, 16), false, "no handles without a selection")
w:command("Save")
check.eq(w:modified(), false, "saved")

-- The screenshot of a headless designer on the saved form: the main window, frame and menu bar
-- included, as the window here shows the same form.
local png = check.scratch("steps.png")
os.remove(png)
local p = io.popen(("'%s' --headless --design --screenshot '%s' '%s' 2>&1; echo \"status=$?\""):format(formhost, png, path))
local out = p:read("a")
p:close()
check.eq(out:match("status=(%d+)"), "0", "designer screenshot run: " .. out)
local bytes = assert(io.open(png, "rb"), "the screenshot was written"):read("a")
check.eq(bytes:sub(1, 8), "\137PNG\r\n\26\n", "PNG signature")
local width, height = string.unpack(">I4>I4", bytes, 17)
local main
for _, t in ipairs(app.windows()) do if t.hWnd == win.main then main = t end end
check.eq(width .. "x" .. height, main.width .. "x" .. main.height, "the whole designer window")

-- The left half of the window (frame, menu bar, toolbox, the form with its grid) here, point by
-- point, read before another window takes the activation from it.
local expected = {}
for y = 0, height - 1, 19 do
  for x = 0, width // 2, 13 do expected[#expected + 1] = {x, y, app.windowPixel(win.main, x, y)} end
end

-- The screenshot's pixels, shown 1:1 by an odd picture without a mask on a black form (the picture
-- XORed over black is the picture itself).
local shown = app.form{name = "Shot", width = width * 15, height = height * 15}
shown.BackColor = 0x000000
local pic = shown:add(ODDPIC, "Picture1", {left = 0, top = 0, width = width * 15, height = height * 15})
pic.Picture = app.loadPicture(png)
shown:show()
local kinds = {}
for _, e in ipairs(expected) do
  local x, y, here = e[1], e[2], e[3]
  local there = shown:pixel(x, y)
  if here ~= there then
    error(("screenshot pixel (%d, %d) is %06X where the window shows %06X"):format(x, y, there, here))
  end
  kinds[here] = true
end
local colours = 0
for _ in pairs(kinds) do colours = colours + 1 end
check.eq(colours > 3, true, "the compared half of the window is not blank")
check.eq(kinds[0x000000] ~= nil, true, "black (grid dots, bitmaps, text) among the compared pixels")
shown:close()
