-- Code-behind of the gallery. The layout section places every control of the form file in a grid
-- with its label; each control then has a section of its own that makes it do something.

-- ---------------------------------------------------------------------------------------------------
-- Layout: controls in form-file order, three to a row, each with a label under it holding its Tag.
-- A column is as wide as the widest control; a row as tall as its tallest control plus the label.
-- The window grows to fit.
-- ---------------------------------------------------------------------------------------------------

local COLUMNS = 3
local MARGIN = 240          -- twips around and between cells
local MIN_COLUMN = 3600     -- a label needs room even beside a small control
local LABEL_HEIGHT = 600    -- two lines of the label's font

local function layout(form)
  local controls = {}
  for _, c in ipairs(form:controls()) do
    if c.Parent == form then controls[#controls + 1] = c end   -- a container places its own
  end
  local column = MIN_COLUMN
  for _, c in ipairs(controls) do column = math.max(column, c.Width) end
  local top = MARGIN
  for first = 1, #controls, COLUMNS do
    local last = math.min(first + COLUMNS - 1, #controls)
    local height = 0
    for i = first, last do height = math.max(height, controls[i].Height) end
    for i = first, last do
      local c = controls[i]
      c.Left, c.Top = MARGIN + (i - first) * (column + MARGIN), top
      local label = form:add("QLABEL.LabelCtrl.1", "Label",
        {index = i, left = c.Left, top = top + height + 60, width = column, height = LABEL_HEIGHT - 60})
      label.Caption = c.Tag
    end
    top = top + height + LABEL_HEIGHT + MARGIN
  end
  form.ClientWidth = MARGIN + math.min(#controls, COLUMNS) * (column + MARGIN)
  form.ClientHeight = top
end

function Gallery_Load()
  layout(Gallery)
end

-- ---------------------------------------------------------------------------------------------------
-- Clock (KVCL200.KvClockCtrl.1): both clocks run by themselves. The digital one puts the time into
-- the form's caption as each minute turns over; the analog one's alarm (second 0) switches its face
-- between 12 and 24 hours.
-- ---------------------------------------------------------------------------------------------------

function DigitalClock_ChangeMinute()
  Gallery.caption = ("Quillon controls at %02d:%02d"):format(DigitalClock.Hour, DigitalClock.Minute)
end

function AnalogClock_Alarm()
  AnalogClock.Style = AnalogClock.Style == 5 and 7 or 5
end

-- ---------------------------------------------------------------------------------------------------
-- Marquee (KVMQ200.KvMarqueeCtrl.1) and animate (KvAnimat.KvAnimateCtrl.1): the marquee cycles three
-- pictures under its scrolling caption; the animation's frames are loaded here, and it counts its
-- laps (PlayEnd) in its caption.
-- ---------------------------------------------------------------------------------------------------
do
  local pictures = (debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "pictures/"
  Ticker.Picture1 = app.loadPicture(pictures .. "ticker1.bmp")
  Ticker.Picture2 = app.loadPicture(pictures .. "ticker2.bmp")
  Ticker.Picture3 = app.loadPicture(pictures .. "ticker3.bmp")
  for i = 0, 7 do Film:set("Picture", i, app.loadPicture(pictures .. ("ball%d.bmp"):format(i))) end
  Film.Play = _Start
end

local laps = 0
function Film_PlayEnd()
  laps = laps + 1
  Film.Caption = "laps: " .. laps
end
