<?xml version="1.0" encoding="UTF-8"?>
<!-- An exported log as a tree that folds. It opens at the targets and the failed actions. LogPage.xsl has the
     parameters. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="LogPage.xsl"/>

  <xsl:template name="content">
    <xsl:apply-templates select="*"/>
  </xsl:template>

  <xsl:template match="actionlist | action">
    <xsl:variable name="isOpen"
                  select="self::actionlist or descendant-or-self::action[starts-with(@statusText, 'Error')]"/>
    <xsl:if test="$isOpen or not($ErrorsOnly = 1)">
      <details class="entry">
        <xsl:if test="$isOpen"><xsl:attribute name="open">open</xsl:attribute></xsl:if>
        <summary>
          <span class="{name()}"><xsl:value-of select="@name"/></span>
          <xsl:apply-templates select="@statusText"/>
          <xsl:call-template name="facts"><xsl:with-param name="element" select="'span'"/></xsl:call-template>
        </summary>
        <xsl:if test="$IncludeOutput = 1 and (message or messagegroup)"><xsl:call-template name="output"/></xsl:if>
        <xsl:apply-templates select="*[self::actionlist or self::action]"/>
      </details>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
