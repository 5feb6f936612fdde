-- The file list's look: item heights with dividers, the selected item's bevel colours, grey text
-- when disabled, the title strip above the items, MaxButton sharing its bit with TabStop, and sizes
-- no window can show.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local fixture = dofile(here .. "support/filelist_fixture.lua")
local dir = fixture.make(check.scratch("files"))

-- Every pixel read captures the whole form, so the form is no larger than the list and the scans
-- are sparse.
local f = app.form{name = "Look", width = 4500, height = 3000}
local l = f:add("KVFL200.KvFileListCtrl.1", "List1", {left = 0, top = 0, width = 4500, height = 3000})
f:show()
l.Drive = false
l.Sorted = 2
l.SingleSelect = true
l.Path = dir
local FILL, SELECTED, BORDER, SHADOW, LIGHT = 0x00E0E0E0, 0x00800000, 0x000000FF, 0x00008000, 0x00FFFFFF
l.FillColor, l.SelectedColor, l.BorderColor, l.ShadowColor, l.LightColor = FILL, SELECTED, BORDER, SHADOW, LIGHT

-- A column of the first item far right of any text (the list's client starts at the form's origin).
local X = 250
local function selectedRows()
  local n = 0
  for y = 0, 40 do
    if f:pixel(X, y) == SELECTED then n = n + 1 end
  end
  return n
end

l.ListIndex = 0
app.pump()
local heights = {}
for _, style in ipairs{0, 1, 3} do
  l.DividerStyle = style
  app.pump()
  heights[style] = selectedRows()
end
check.eq(heights[0] > 8, true, "a selected item is filled in SelectedColor")
check.eq(heights[1], heights[0] + 1, "a single divider adds a row")
check.eq(heights[3], heights[0] + 2, "a lowered divider adds two rows")

-- The selected item's bevel: shadow (upper left, lowered) in BorderColor without dividers, else
-- ShadowColor. Row 1 is inside the bevel and clear of the focus rectangle.
l.BevelSizeInner = 2
for _, c in ipairs{{0, BORDER}, {1, SHADOW}, {2, SHADOW}, {3, SHADOW}, {4, SHADOW}} do
  l.DividerStyle = c[1]
  app.pump()
  check.eq(f:pixel(X, 1), c[2], "selected bevel shadow with DividerStyle " .. c[1])
end
l.BevelSizeInner = 0
l.DividerStyle = 0

-- Text of an unselected line: dark when enabled, never darker than grey text when disabled.
l.TextColor = 0
l.ListIndex = -1
local function inkOfLine(i, h)
  local darkest, ink = 255, 0
  for y = i * h + 2, (i + 1) * h - 3 do
    for x = 0, 40 do
      local p = f:pixel(x, y)
      if p ~= FILL then ink = ink + 1 end
      darkest = math.min(darkest, p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF)
    end
  end
  return darkest, ink
end
app.pump()
local darkEnabled = inkOfLine(3, heights[0])
check.eq(darkEnabled < 0x40, true, "enabled text is dark")
l.Enabled = false
app.pump()
local darkDisabled, ink = inkOfLine(3, heights[0])
check.eq(ink > 0, true, "disabled text is drawn")
check.eq(darkDisabled >= 0x80, true, "disabled text is system grey")
l.Enabled = true

-- The title strip: the items move down by TitleHeight; the strip has the fill, a BorderColor line
-- along its bottom row and the default captions.
l.TitleHeight = 20
l.ListIndex = 0
app.pump()
check.eq(f:pixel(X, 19), BORDER, "the strip's bottom line")
check.eq(f:pixel(X, 0), FILL, "the strip's face")
check.eq(f:pixel(X, 21), SELECTED, "the first item below the strip")
local stripInk = 0
for y = 3, 16 do
  for x = 0, 60, 2 do
    if f:pixel(x, y) ~= FILL then stripInk = stripInk + 1 end
  end
end
check.eq(stripInk > 20, true, "captions in the strip")
check.eq(l.Title, "", "the default title leaves Title empty")

-- MaxButton and the container's TabStop are one bit.
l.MaxButton = true
check.eq(l.TabStop, true, "MaxButton sets TabStop")
l.TabStop = false
l.Sizeable = true -- any frame rebuild reads TabStop back
check.eq(l.MaxButton, false, "a TabStop of False clears MaxButton at the next rebuild")
l.Sizeable = false

-- Sizes no window shows: nothing breaks, the list keeps working.
l.TitleHeight = 5000
l.BevelSizeInner = 30000
app.pump()
check.eq(l.ListCount > 0, true, "a strip taller than the window leaves an empty client area")
l.ListIndex = 1
check.eq(l.ListIndex, 1, "still selectable")
f:close()
