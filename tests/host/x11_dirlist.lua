-- The directory list in a real X11 window: its lines and pictures paint, the caption strip of
-- BorderType 3 sits above them, a double-click moves up to an ancestor, and ReSize arrives through
-- the server's event queue.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "../scripts/support/check.lua")
local fixture = dofile(here .. "../scripts/support/dirlist_fixture.lua")
check.eq(app.headless, false, "a display was given")
local root = fixture.make(check.scratch("dirs"))
local beta = root .. "/tree/alpha/beta"

local f = app.form{name = "Dirs", width = 4000, height = 6000}
local d = f:add("KVGDIR.Kv3dDirCtrl.1", "Dir1", {left = 0, top = 0, width = 4000, height = 6000})
local log = {}
function Dir1_Change() log[#log + 1] = "Change" end
function Dir1_ReSize() log[#log + 1] = "ReSize" end
d.BorderType = 0
d.FontSize = 6
d.FillColor = 0x00E0E0E0
f:show()
d.Path = beta
app.pump()
local H, depth = 16, d.ListIndex + 1
-- The subdirectory below the chain: the closed folder's body at its pixel (8, 5).
check.eq(f:pixel(6 * depth + 8, depth * H + 5), 0x0040C0E0, "a closed folder at the subdirectory's indent")
check.eq(f:pixel(6 * (depth - 1) + 8, (depth - 1) * H + 5), 0x00C00000, "the current folder")

log = {}
app.mouse(d, "dblclick", 60, (depth - 2) * H + H // 2)
app.pump()
check.eq(d.Path, fixture.dos(root .. "/tree/alpha"), "double-click on the parent")
check.eq(table.concat(log, " "), "Change", "one Change")

d.Caption = "Folders"
d.TextColor = 0
d.BorderType = 3
app.pump()
local ink, face = 0, 0
-- Sparse reads: each one asks the server for the form's pixels.
for y = 3, 16 do
  for x = 60, 200, 2 do
    local p = f:pixel(x, y)
    if (p & 0xFF) < 0x80 and (p >> 8 & 0xFF) < 0x80 and (p >> 16 & 0xFF) < 0x80 then ink = ink + 1 end
    if p == 0x00E0E0E0 then face = face + 1 end
  end
end
check.eq(ink > 10, true, "the caption's text above the lines")
check.eq(face > 100, true, "on the strip's FillColor face")

log = {}
d.Height = 3000
for _ = 1, 40 do
  app.pump()
  if #log > 0 then break end
  os.execute("sleep 0.05")
end
check.eq(table.concat(log, " "), "ReSize", "ReSize after the size change")
f:close()
