-- The form designer driven through its headless seam: drawing from the toolbox, moving and sizing on
-- the grid, refusals, copy and paste with unique names and properties, undo and redo, containers,
-- and a save that loads back as the same form.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local CLOCK, FRAME = "KVCL200.KvClockCtrl.1", "QHOSTCTL.HostCtlCtrl.1"

local f = app.form{name = "Designed", width = 7200, height = 4800}
local d = app.designer(f)
check.eq(f.designMode, true, "the designed form is in design mode")
check.eq(app.designer(f), d, "one designer per form")

local clockTool
for _, t in ipairs(d:toolbox()) do
  if t.progId == CLOCK then clockTool = t end
end
check.eq(clockTool and clockTool.typeName, "KvClock Control", "the clock is in the toolbox under its type name")
check.eq(clockTool.container, false, "a clock holds no controls")

local function rect(name)
  local c = f:find(name)
  return string.format("%g %g %g %g", c.Left, c.Top, c.Width, c.Height)
end

-- Drawing: snapped to the 120-twip grid; a click alone gives the default size.
check.eq(d:draw(CLOCK, 130, 250, 1330, 850), "KvClock1", "first clock's name")
check.eq(rect("KvClock1"), "120 240 1200 600", "drawn clock on the grid")
check.eq(d:draw(CLOCK, 3000, 3000), "KvClock2", "second clock's name")
check.eq(rect("KvClock2"), "3000 3000 1200 480", "a click draws the default size")
check.eq(d:selection()[1], "KvClock2", "the new control is selected")
check.eq(d:modified(), true, "drawing modifies the form")

-- A class the toolbox does not have: refused, nothing drawn, nothing to undo.
check.fails(function() d:draw("NOSUCH.NothingCtrl.1", 0, 0, 600, 600) end, "unknown class")
check.eq(#d:items(), 2, "a refused draw leaves no control")

-- Moving and sizing: drags snap, Ctrl+arrow moves one pixel, Shift+arrow sizes.
d:click(200, 300)
d:move(250, 130)
check.eq(rect("KvClock1"), "360 360 1200 600", "dragged and snapped")
d:key("Right")
d:key("Down", true)
check.eq(rect("KvClock1"), "480 375 1200 600", "arrow keys: a grid step, a pixel with Ctrl")
d:key("Left", false, true)
check.eq(rect("KvClock1"), "480 375 1080 600", "Shift+arrow sizes")
d:size("BottomRight", 130, 250)
check.eq(rect("KvClock1"), "480 375 1200 825", "sized by the bottom-right handle: its edges go onto the grid")
check.fails(function() d:size("Middle", 1, 1) end, "no such handle")
check.fails(function() d:grid(0) end, "a zero grid step")

-- The property window: the extender's rows first, then the control's; a refused value keeps the old one.
local function row(name, prop)
  for _, r in ipairs(d:properties(name)) do
    if r.name == prop then return r end
  end
end
check.eq(d:properties("KvClock1")[1].name, "Name", "the extender's rows come first")
check.eq(row("KvClock1", "Left").value, "480", "Left in twips")
check.eq(#row("KvClock1", "Style").choices > 1, true, "an enumeration offers its values")
local ok, why = d:set("KvClock1", "AlarmHour", "99")
check.eq(ok, false, "an alarm hour of 99 is refused")
check.eq(why ~= nil and #why > 0, true, "with the control's error")
check.eq(f:find("KvClock1").AlarmHour, -1, "the old value stays")
check.eq(d:set("KvClock1", "AlarmHour", "7"), true, "a valid hour is taken")
check.eq(row("KvClock1", "AlarmHour").value, "7", "and shown")
d:undo()
check.eq(f:find("KvClock1").AlarmHour, -1, "a property change is undone")
d:redo()
check.eq(f:find("KvClock1").AlarmHour, 7, "and redone")
check.eq(select(2, d:set("KvClock1", "Width", "wide")), "Invalid property value", "a placement must be a number")
check.eq(d:set("KvClock1", "Top", "360"), true, "placement through the grid")
check.eq(rect("KvClock1"), "480 360 1200 825", "is the control's placement")
d:undo()
check.eq(rect("KvClock1"), "480 375 1200 825", "and undoable")
check.eq(select(2, d:set("KvClock1", "Name", "KvClock2")), "Ambiguous name detected: KvClock2", "names stay unique")
check.eq(select(2, d:set("KvClock1", "Name", "1st")) ~= nil, true, "a name must be a name")
check.eq(f:find("KvClock1").AlarmHour, 7, "a refused rename keeps the control as it was")

-- Copy and paste: unique names, one grid step down and right, the copied properties.
f:find("KvClock1").Interval = 500
d:copy()
d:paste()
check.eq(d:selection()[1], "KvClock3", "pasted under the next free name")
check.eq(rect("KvClock3"), "600 495 1200 825", "pasted one grid step off")
check.eq(f:find("KvClock3").Interval, 500, "the copy keeps the properties")

-- Delete, undo and redo: the deleted control comes back with its properties.
d:select{"KvClock1"}
d:key("Delete")
check.eq(f:find("KvClock1"), nil, "deleted")
d:undo()
check.eq(rect("KvClock1"), "480 375 1200 825", "undo brings it back where it was")
check.eq(f:find("KvClock1").Interval, 500, "with its properties")
d:redo()
check.eq(f:find("KvClock1"), nil, "redo deletes it again")
d:undo()
for _ = 1, 4 do d:undo() end   -- paste, AlarmHour, size, Shift+arrow
check.eq(f:find("KvClock3"), nil, "undoing the paste removes the copy")
check.eq(rect("KvClock1"), "480 375 1200 600", "four steps back")
check.eq(f:find("KvClock1").AlarmHour, -1, "property changes interleave with arranging steps")

-- A container takes a control drawn inside it; a drag keeps it there.
local frame = d:draw(FRAME, 3600, 120, 6000, 2400)
local inner = d:draw(CLOCK, 3720, 240, 4920, 720)
local found
for _, it in ipairs(d:items()) do
  if it.name == inner then found = it end
end
check.eq(found.container, frame, "the frame takes the clock drawn in it")
check.eq(rect(inner), "120 120 1200 480", "placed relative to the frame")

-- Save and load back: the same controls at the same places, and nothing left to save.
local path = check.scratch("designed.frm")
d:save(path)
check.eq(d:modified(), false, "saved")
local saved = io.open(path):read("a")
check.contains(saved, "Begin " .. CLOCK .. " KvClock1", "form text")
local g = app.load(path)
local e = app.designer(g)
local function layout(des)
  local out = {}
  for _, it in ipairs(des:items()) do
    out[#out + 1] = string.format("%s %s %g %g %g %g [%s]", it.name, it.progId, it.left, it.top, it.width, it.height, it.container)
  end
  return table.concat(out, "\n")
end
check.eq(layout(e), layout(d), "loaded back as designed")
check.eq(g:find("KvClock1").Interval, 500, "properties saved")
check.eq(e:modified(), false, "a loaded form is unmodified")
g:close()
f:close()
check.fails(function() d:items() end, "a closed form's designer")
