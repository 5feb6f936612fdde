-- The multiple control: range checks, stepping tables by press, double click, Enter and space, design
-- mode not stepping, the disabled look, the picture sizes under Autosize and the drawing (mask over the
-- form's colour, state picture inside), and stored values out of range clamped on load.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local GREY = 0xC0C0C0
local f = app.form{name = "Lights", width = 6000, height = 3000}
local m = f:add("KVMULTI.KvmultiCtrl.1", "M", {left = 0, top = 0, width = 600, height = 600})
f:show()
app.pump()

check.eq(m.Value, 0, "a new control shows stop")
check.eq(m.Style, 0, "traffic light")
check.eq(m.Autosize, true, "Autosize on")
check.eq(m.Width, 16 * 15, "traffic light 16 pixels wide")
check.eq(m.Height, 27 * 15, "and 27 high")
for _, case in ipairs{{"Value", 4}, {"Value", -1}, {"Style", 5}, {"Style", -1}, {"AutoSwitch", 4}, {"AutoSwitch", -1}} do
  check.errorNumber(function() m[case[1]] = case[2] end, 380, case[1] .. " = " .. case[2])
end

local changes, seen = 0, {}
function M_Change() changes = changes + 1; seen[#seen + 1] = m.Value end
m.Value = 0
check.eq(changes, 0, "setting the current value fires nothing")
m.Value = 2
check.eq(changes, 1, "a new value fires Change")
check.eq(seen[1], 2, "Change sees the stored value")

-- Stepping: each AutoSwitch mode from each value, by a press.
local steps = {
  [1] = {[0] = 2, [1] = 2, [2] = 0, [3] = 0},
  [2] = {[0] = 1, [1] = 2, [2] = 0, [3] = 0},
  [3] = {[0] = 1, [1] = 2, [2] = 3, [3] = 0},
}
for mode, row in pairs(steps) do
  m.AutoSwitch = mode
  for from = 0, 3 do
    m.Value = from
    app.mouse(m, "click", 3, 3)
    check.eq(m.Value, row[from], ("AutoSwitch %d: %d steps to %d"):format(mode, from, row[from]))
  end
end
-- Four way: four clicks run round, each firing Change.
m.AutoSwitch = 3
m.Value = 0
changes, seen = 0, {}
for _ = 1, 4 do app.mouse(m, "click", 3, 3) end
check.eq(table.concat(seen, ","), "1,2,3,0", "four way round trip")
-- Enter and space step; other characters do not; a double click steps twice.
m.Value = 0
app.focus(m)
app.key(m, "press", 0x0D)
check.eq(m.Value, 1, "Enter steps")
app.key(m, "press", 0x20)
check.eq(m.Value, 2, "space steps")
app.key(m, "press", "A")
check.eq(m.Value, 2, "another key does not")
m.Value = 0
app.mouse(m, "dblclick", 3, 3)
check.eq(m.Value, 2, "a double click is two presses")
-- No switching, and design mode, leave the value alone.
m.AutoSwitch = 0
app.mouse(m, "click", 3, 3)
check.eq(m.Value, 2, "AutoSwitch 0 does not step")
m.AutoSwitch = 1
f.designMode = true
app.mouse(m, "click", 3, 3)
check.eq(m.Value, 2, "no stepping at design time")
f.designMode = false

-- Drawing: the form's colour around the shape, the lit lamp inside it; disabled looks greyed and keeps
-- its Value.
m.Value = 0
app.pump()
check.eq(f:pixel(0, 0), GREY, "the form's colour outside the housing")
local red = f:pixel(7, 4)
check.eq(red & 0xFF > 0x80 and (red >> 8) & 0xFF < 0x40, true, "the top lamp lit red")
local lit = {}
for v = 0, 3 do
  m.Value = v
  app.pump()
  lit[v] = {f:pixel(7, 4), f:pixel(7, 13), f:pixel(7, 21)}
end
m.Value = 1
m.Enabled = false
app.pump()
check.eq(m.Value, 1, "disabled keeps its value")
check.eq(table.concat({f:pixel(7, 4), f:pixel(7, 13), f:pixel(7, 21)}, ","), table.concat(lit[3], ","), "disabled looks greyed")
m.Enabled = true

-- Every style takes its picture's size under Autosize; without it the size stays.
local sizes = {[0] = {16, 27}, {15, 15}, {7, 7}, {20, 28}, {32, 32}}
for style = 0, 4 do
  m.Style = style
  app.pump()
  check.eq(m.Width, sizes[style][1] * 15, "width of style " .. style)
  check.eq(m.Height, sizes[style][2] * 15, "height of style " .. style)
end
m.Autosize = false
m.Width, m.Height = 1200, 1200
app.pump()
check.eq(m.Width, 1200, "Autosize off keeps the size")
check.eq(f:pixel(76, 40) ~= GREY, true, "the face stretched over the whole control")
check.eq(f:pixel(79, 79), GREY, "its corner stays the form's colour")

-- Stored values out of range load clamped; the rest round-trips.
local path = check.scratch("lights.frm")
local out = assert(io.open(path, "w"))
out:write([[
VERSION 1.00
Begin Quillon.Form Stored
   Caption = "Stored"
   ClientWidth = 3000
   ClientHeight = 1500
   Begin KVMULTI.KvmultiCtrl.1 A
      Width = 240
      Height = 405
      Value = 9
      Style = -4
      Autosize = -1
      AutoSwitch = 7
      Edges = -1
   End
End
]])
out:close()
local g = app.load(path)
local a = g:find("A")
check.eq(a.Value, 3, "Value clamped")
check.eq(a.Style, 0, "Style clamped")
check.eq(a.AutoSwitch, 3, "AutoSwitch clamped")
check.eq(a.Edges, true, "Edges kept")
local again = check.scratch("again.frm")
g:save(again)
local h = app.load(again)
local b = h:find("A")
check.eq(table.concat({b.Value, b.Style, b.AutoSwitch, tostring(b.Edges)}, ","), "3,0,3,true", "saved and loaded again")
h:close()
g:close()
f:close()
