-- The drive list's look: the selection field in the selected colours inside its border line, the
-- built-in picture of each drive kind, and the open drop-down's lines (fill, selection, dividers).
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")

local f = app.form{name = "Look", width = 3300, height = 1200}
local d = f:add("KVGDRL.Kv3dDriveCtrl.1", "Drives", {left = 0, top = 0, width = 3000, height = 300})
f:show()
local SEL, FILL, BORDER, GREEN = 0x00703020, 0x00E0E0E0, 0x000000FF, 0x0000C000
d.SelectedColor, d.FillColor, d.BorderColor = SEL, FILL, BORDER
local ITEM = d.Height / 15 / d.ListCount
app.pump()

local function count(colour, x0, x1, y0, y1)
  local n = 0
  for y = y0, y1 do
    for x = x0, x1 do
      if f:pixel(x, y) == colour then n = n + 1 end
    end
  end
  return n
end

-- The field: its face in SelectedColor right of the text, its border line in BorderColor.
local rows = count(SEL, 150, 150, 0, ITEM + 8)
check.eq(rows >= ITEM - 2, true, "the field's face is SelectedColor (" .. rows .. " rows)")
local mid = (ITEM + 6) // 2
check.eq(count(BORDER, 0, 8, mid, mid), 1, "BorderStyle 1: one border pixel at the field's left")
d.BorderStyle = 0
app.pump()
check.eq(count(BORDER, 0, 8, mid, mid), 0, "BorderStyle 0: no border line")

-- Pictures by kind (selected look in the field): the RAM disk's board is green, the fixed disk
-- has a small green lamp; without DefaultPics there is no picture.
local function greenInPicture() return count(GREEN, 0, 40, 0, ITEM + 6) end
d.Drive = "d"
app.pump()
local ram = greenInPicture()
d.Drive = "c"
app.pump()
local fixed = greenInPicture()
check.eq(ram > 40, true, "the RAM disk picture (" .. ram .. " green pixels)")
check.eq(fixed > 0 and fixed < 6, true, "the fixed disk's lamp (" .. fixed .. " green pixels)")
d.DefaultPics = false
app.pump()
check.eq(greenInPicture(), 0, "no built-in picture without DefaultPics")
d.DefaultPics = true

-- The open drop-down: an unselected line in FillColor, the selected one in SelectedColor, a single
-- divider in BorderColor along each line's bottom row.
d.DividerStyle = 1
d.ListIndex = 1
app.focus(d)
app.key(d, "press", 0x73)
local list
for _, w in ipairs(app.windows()) do
  if w.class == "ComboLBox" then list = w end
end
check.eq(list ~= nil, true, "the drop-down is open")
local x = list.width - 10
check.eq(app.windowPixel(list.hWnd, x, 1 + ITEM // 2), FILL, "line 0 in FillColor")
check.eq(app.windowPixel(list.hWnd, x, 1 + ITEM + ITEM // 2), SEL, "line 1 selected")
check.eq(app.windowPixel(list.hWnd, x, ITEM), BORDER, "the divider along line 0's bottom row")
app.key(d, "press", 0x1B)

-- Design mode: the control's name on the design-mode line, in FillColor rather than selected.
f.designMode = true
app.pump()
check.eq(f:pixel(150, mid), FILL, "the design-mode line is filled with FillColor")
f.designMode = false
app.pump()
check.eq(f:pixel(150, mid), SEL, "the selection field again at run time")
f:close()
