-- The directory list's look, read from the form's pixels: each line's built-in picture (open folder
-- above, the current folder, closed folders below, darker when selected) at its indent; Transparent;
-- a line's own picture and the pictures it refuses; DefaultPics resetting 16 x 16; the selected
-- line's face and bevel; dividers; FocusColor; grey text when disabled; the caption of BorderType 3.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local fixture = dofile(here .. "support/dirlist_fixture.lua")
local pictures = dofile(here .. "support/pictures.lua")
local root = fixture.make(check.scratch("dirs"))

-- Pixel reads capture the whole form, so the form stays small.
local f = app.form{name = "Look", width = 3000, height = 1500}
local d = f:add("KVGDIR.Kv3dDirCtrl.1", "Dir1", {left = 0, top = 0, width = 3000, height = 1500})
f:show()
local FILL, SHADOW, BORDER, LIGHT = 0x00E0E0E0, 0x00008000, 0x000000FF, 0x00FFFFFF
d.BorderType = 0
d.FontSize = 6 -- text lower than the pictures: every line is 16 pixels high
d.FillColor, d.ShadowColor, d.BorderColor, d.LightColor = FILL, SHADOW, BORDER, LIGHT
-- Three lines: the share's root (above), docs (current), letters (below).
d.Path = "\\\\srv\\pub\\docs"
app.pump()
local H = 16

-- The pictures' own colours at their pixel (8, 5) and their backgrounds at (0, 0).
local INSIDE, SHEET_LINE, BODY = 0x002080A0, 0x00C00000, 0x0040C0E0
local BG, BG_SELECTED = 0x00C0C0C0, 0x00808080
local function at(line, indent, x, y) return f:pixel(indent + x, line * H + y) end
local lines = {
  {0, 0, INSIDE, BG, "the root above the current directory: open folder"},
  {1, 6, SHEET_LINE, BG_SELECTED, "the current directory, selected: its own folder on the darker ground"},
  {2, 12, BODY, BG, "a subdirectory one level further in: closed folder"},
}
for _, c in ipairs(lines) do
  check.eq(at(c[1], c[2], 8, 5), c[3], c[5])
  check.eq(at(c[1], c[2], 0, 0), c[4], c[5] .. " (background)")
end
-- The selected line's face in ShadowColor, the others in FillColor, right of any text.
check.eq(f:pixel(190, 1 * H + 8), SHADOW, "selected face")
check.eq(f:pixel(190, 2 * H + 8), FILL, "unselected face")

-- Transparent leaves the pictures' TransparentColor out.
d.TransparentColor = BG
d.Transparent = true
app.pump()
check.eq(at(2, 12, 0, 0), FILL, "transparent background shows the fill")
check.eq(at(2, 12, 8, 5), BODY, "the folder itself still drawn")
d.Transparent = false

-- A line's own picture; pictures other than bitmaps are refused.
local red = app.loadPicture(pictures.bmp(check.scratch("red.bmp"), 16, 16, 0x000000FF))
d:set("ListPicture", 2, red)
app.pump()
check.eq(at(2, 12, 8, 5), 0x000000FF, "ListPicture drawn")
local icon = app.loadPicture(pictures.ico(check.scratch("blue.ico"), 16, 16, 0x00FF0000))
check.errorNumber(function() d:set("ListPictureSel", 2, icon) end, 380, "an icon as ListPictureSel")
d:set("ListPicture", 2, nil)
app.pump()
check.eq(at(2, 12, 8, 5), FILL, "no picture: the face shows")

-- DefaultPics puts the built-in pictures back at 16 x 16.
d.PictureWidth, d.PictureHeight = 30, 8
d.DefaultPics = true
check.eq(d.PictureWidth, 16, "DefaultPics: PictureWidth 16")
check.eq(d.PictureHeight, 16, "DefaultPics: PictureHeight 16")
app.pump()
check.eq(at(2, 12, 8, 5), BODY, "the rebuilt line has its folder again")
check.errorNumber(function() d.PictureHeight = -1 end, 380, "negative PictureHeight")

-- BevelSizeInner: lines grow by twice the bevel; the selected line's bevel shadow (lowered, upper
-- left) is BorderColor.
d.BevelSizeInner = 2
app.pump()
check.eq(f:pixel(190, 1 * (H + 4)), BORDER, "selected bevel shadow")
check.eq(f:pixel(190, 1 * (H + 4) + 10), SHADOW, "selected face inside the bevel")
d.BevelSizeInner = 0
-- A single divider in BorderColor along an unselected line's bottom row.
d.DividerStyle = 1
app.pump()
check.eq(f:pixel(190, 3 * H - 1), BORDER, "divider")
check.eq(f:pixel(190, 3 * H - 2), FILL, "above the divider")
d.DividerStyle = 0

-- Text colours: the focused current line in FocusColor; greys when disabled.
local function inkOf(line, colour)
  local count, darkest = 0, 255
  for y = line * H + 2, line * H + H - 3 do
    for x = 34, 100, 2 do
      local p = f:pixel(x, y)
      if p == colour then count = count + 1 end
      if p ~= FILL then darkest = math.min(darkest, p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF) end
    end
  end
  return count, darkest
end
d:AddItem("some text line")
d.FocusColor = 0x000000FF
app.focus(d)
d.ListIndex = 3
app.pump()
check.eq(inkOf(3, 0x000000FF) > 0, true, "the focused current line in FocusColor")
d.ListIndex = 2
app.pump()
check.eq(inkOf(3, 0x000000FF), 0, "not once the focus moved on")
d.FocusColor = 0
d.Enabled = false
app.pump()
local _, darkest = inkOf(3, -1)
check.eq(darkest >= 0x80, true, "disabled text in grey")
d.Enabled = true
app.pump()
_, darkest = inkOf(3, -1)
check.eq(darkest < 0x40, true, "enabled text dark")

-- BorderType 3: a caption strip with the caption centred in TextColor; the lines move below it.
d.Caption = "Folders"
d.TextColor = 0
d.BorderType = 3
app.pump()
local ink, faceSeen = 0, false
for y = 3, 16 do
  for x = 60, 140, 2 do
    local p = f:pixel(x, y)
    if (p & 0xFF) < 0x80 and (p >> 8 & 0xFF) < 0x80 and (p >> 16 & 0xFF) < 0x80 then ink = ink + 1 end
    if p == FILL then faceSeen = true end
  end
end
check.eq(faceSeen, true, "caption strip face")
check.eq(ink > 10, true, "caption text")
check.eq(d.Caption, "Folders", "Caption")
d.Caption = ""
check.eq(d.Caption, "Dir1", "an empty Caption shows the control's name")
check.errorNumber(function() d.BorderType = 5 end, 380, "BorderType 5")
f:close()
