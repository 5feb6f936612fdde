-- Saving a form and loading it back gives every property back: each value kind the form file knows,
-- extender properties, a control array, a control inside a container, and the form's own properties.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local here = arg[0]:match("^(.*/)")

local f = app.form{name = "Saved", caption = 'A "quoted"\tcaption', width = 6000, height = 4500}
f.BackColor = 0x00E0F0FF
f.Font.Name = "DejaVu Serif"
f.Font.Size = 11.25
f.Font.Bold = true

local t = f:add("QTESTCTL.TestCtlCtrl.1", "Kinds", {left = 120, top = 240, width = 1500.5, height = 600})
t.Hour = 7                                   -- short
t.Ratio = 0.1                                -- single that is not exact in binary
t.Style = tcSunken                           -- enumeration constant as a global
t.Caption = 'line one\nline "two"'          -- string with a line break and quotes (goes to the .frx)
t.BackColor = 0x80000005                     -- system colour
t.ForeColor = 0x00123456                     -- RGB colour
t.Enabled = false                            -- Boolean
t.Font.Italic = true                         -- font object
t:set("Item", 0, "first")                    -- blob through an indexed property
t:set("Item", 9, "last ✓")
t.Picture = app.loadPicture(here .. "../testcontrol/res/bitmap1.bmp")   -- picture in the .frx
t.Tag = "tagged"
t.TabStop = false
t.Visible = false

for i, index in ipairs({0, 3, 5}) do
  local a = f:add("QTESTCTL.TestCtlCtrl.1", "Arr", {left = 100 * i, top = 1000, index = index})
  a.Hour = index
end

local box = f:add("QHOSTCTL.HostCtlCtrl.1", "Box", {left = 3000, top = 1500, width = 2500, height = 2000})
box.Shape = hcRoundRect
box.Value = 41

local path = check.scratch("saved.frm")
f:save(path)
check.eq(f.dirty, false, "saving clears the modified flag")

local text = io.open(path):read("a")
check.contains(text, "Begin QTESTCTL.TestCtlCtrl.1 Kinds", "form text")
check.contains(text, "Index = 3", "form text")
check.contains(text, '"saved.frx":', "form text")
check.contains(text, "BackColor = &H80000005&", "form text")
check.contains(text, "Enabled = 0", "form text")

local g = app.load(path)
check.eq(g == f, false, "a loaded form is a new form")
check.eq(g.caption, 'A "quoted"\tcaption', "form caption")
check.eq(g.ClientWidth, 6000.0, "form width")
check.eq(g.BackColor, 0x00E0F0FF, "form back colour")
check.eq(g.Font.Name, "DejaVu Serif", "form font")
check.eq(g.Font.Size, 11.25, "form font size")
check.eq(g.Font.Bold, true, "form font bold")
check.eq(g.dirty, false, "a freshly loaded form is not modified")
g.Font.Italic = true
check.eq(g.dirty, true, "a change inside the form's font object marks the form modified")
g.Font.Italic = false
g.dirty = false

local k = g:find("Kinds")
check.eq(Kinds, k, "controls of a loaded form are globals")
check.eq(k.Hour, 7, "short")
check.eq(k.Ratio, t.Ratio, "single")
check.eq(k.Style, tcSunken, "enumeration")
check.eq(k.Caption, 'line one\nline "two"', "string")
check.eq(k.BackColor, 0x80000005, "system colour")
check.eq(k.ForeColor, 0x00123456, "RGB colour")
check.eq(k.Enabled, false, "Boolean")
check.eq(k.Font.Italic, true, "font")
check.eq(k:get("Item", 0), "first", "blob")
check.eq(k:get("Item", 9), "last ✓", "blob")
check.eq(k.Picture.Type, 1, "picture type")
check.eq(k.Picture.Width, t.Picture.Width, "picture width")
check.eq(k.Left, 120.0, "Left")
check.eq(k.Width, 1500.5, "fractional Width")
check.eq(k.Tag, "tagged", "Tag")
check.eq(k.TabStop, false, "TabStop")
check.eq(k.Visible, false, "Visible")

check.eq(type(Arr), "table", "a control array is a table global")
for _, index in ipairs({0, 3, 5}) do
  check.eq(Arr[index].Index, index, "array element index")
  check.eq(Arr[index].Hour, index, "array element property")
  check.eq(g:find("Arr", index), Arr[index], "find by name and index")
end
check.eq(Arr[1], nil, "no element 1")
check.eq(g:find("Arr"), nil, "an array element needs its index")

local b = g:find("Box")
check.eq(b.Shape, hcRoundRect, "container control property")
check.eq(b.Value, 41, "long")

-- The loaded form saves to the same text.
local again = check.scratch("again.frm")
g:save(again)
local text2 = io.open(again):read("a"):gsub('"again%.frx"', '"saved.frx"')
check.eq(text2, text, "second save")

-- Changing a control marks the form modified.
k.Hour = 8
check.eq(g.dirty, true, "a property change marks the form modified")
